"""Packages made by both builders, read back by an independent reader."""
import os
import struct
import subprocess
import sys
import unittest

import pefile

from support.preamble import SCRATCH, WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32, STUB
from support.package_reader import read_package
from support.pe_resources import resources, version_values
from support.scratch import fresh, write

ARCHIVE, READ_ONLY = 0x20, 0x01


class Builder:
    """One of the two builders, run with its commands on standard input."""

    def __init__(self, name, command, sep):
        self.name, self.command, self.sep = name, command, sep

    def run(self, lines, cwd):
        script = "".join(line + "\n" for line in lines).replace("/", self.sep)
        done = subprocess.run(self.command, input=script.encode(), cwd=cwd,
                              capture_output=True, timeout=300)
        return done.stdout.decode("latin-1").replace("\r\n", "\n"), done.returncode


BUILDERS = [
    Builder("linux", [SFXBUILD_LINUX], "/"),
    Builder("win32", [WINE_RUN, SFXBUILD_WIN32], "\\"),
]

CORRECT = "\nStructure current document correct\n"
CHECK, CODE_PAGE = "package/check", "package/codepage"


def fresh_folder(*parts):
    return fresh(os.path.join(SCRATCH, "layout", *parts))


def executable_length(raw):
    pe = pefile.PE(data=raw)
    return max(s.PointerToRawData + s.SizeOfRawData for s in pe.sections)


def version_block(raw):
    """The rewritten version resource (type 16, name 1, language 0), or None."""
    return resources(data=raw)[1].get((16, 1, 0))


def version_string(block, key):
    value = version_values(block).get("\\StringFileInfo\\040904b0\\" + key)
    return value.decode("utf-16-le").split("\0")[0] if value is not None else None


class PackageLayoutTest(unittest.TestCase):
    def build(self, builder, lines, cwd, succeeds=True):
        printed, status = builder.run(lines + ["build", "exit"], cwd)
        if succeeds:
            self.assertEqual(printed, CORRECT + "Build start \nBuild complete \n", builder.name)
            self.assertEqual(status, 0, builder.name)
        return printed, status

    def read(self, path):
        """The package at `path`, whose own records and PE checksum must be right."""
        with open(path, "rb") as f:
            raw = f.read()
        package = read_package(raw)
        self.assertEqual(package.data_offset, executable_length(raw[:package.data_offset]))
        self.assertEqual(package.trailing, b"")
        keys = [key for key, _ in package.settings]
        self.assertEqual(keys.count(CHECK), 1)
        self.assertRegex(dict(package.settings)[CHECK], r"^xxh32:[0-9a-f]{8}$")
        self.assertEqual(keys[:keys.index(CHECK)], [k for k in keys if k.startswith("interface/")])
        self.assertTrue(pefile.PE(data=raw).verify_checksum(), path)
        return raw, package

    def interface(self, package):
        """The settings records that are not the package's own."""
        return [(key, value) for key, value in package.settings if not key.startswith("package/")]

    def assertEntries(self, package, expected, cwd):
        """`expected`: (name, folder, source path relative to cwd) in package order."""
        got = [(e.name, e.folder) for e in package.entries]
        self.assertEqual(got, [(name, folder) for name, folder, _ in expected])
        for entry, (_, _, source) in zip(package.entries, expected):
            path = os.path.join(cwd, source)
            with open(path, "rb") as f:
                self.assertEqual(entry.data, f.read(), source)
            status = os.stat(path)
            self.assertEqual(entry.size, status.st_size, source)
            self.assertEqual(entry.modified, int(status.st_mtime), source)
            writable = status.st_mode & 0o200
            self.assertEqual(entry.attributes, ARCHIVE | (0 if writable else READ_ONLY), source)

    def make_sources(self, cwd):
        write(os.path.join(cwd, "data", "a.txt"), b"alpha\n")
        write(os.path.join(cwd, "data", "b.txt"), bytes(range(256)) * 1100)  # spans blocks
        write(os.path.join(cwd, "data", "x.txt", "inner.txt"), b"never packaged")
        write(os.path.join(cwd, "data", "notes.md"), b"not matched")
        locked = write(os.path.join(cwd, "data", "locked.dat"), b"read only")
        os.chmod(locked, 0o444)
        write(os.path.join(cwd, "empty.bin"), b"")
        for i, name in enumerate(["a.txt", "b.txt", "locked.dat", "notes.md"]):
            os.utime(os.path.join(cwd, "data", name), (1600000000 + i, 1600000000 + i))

    def test_layout_of_both_builders(self):
        for builder in BUILDERS:
            with self.subTest(builder=builder.name):
                cwd = fresh_folder(builder.name, "main")
                self.make_sources(cwd)
                self.build(builder, [
                    'installer name "out/pkg.exe" extract "C:\\Default\\"',
                    'interface color "green" progress "bar" comment "not a setting"',
                    'product name "Setup Tool" version "1.2.3.4" company "Example"',
                    'file name "data/*.txt" extract "C:\\Txt\\"',
                    'file name "data/locked.dat"',
                    'file name "data/a.txt" extract "D:\\Again\\"',
                    'file name "empty.bin" extract',
                ], cwd)
                raw, package = self.read(os.path.join(cwd, "out", "pkg.exe"))
                self.assertEqual(self.interface(package),
                                 [("interface/color", "green"), ("interface/progress", "bar")])
                self.assertNotIn(CODE_PAGE, dict(package.settings))
                matched = [e.name for e in package.entries[:2]]
                self.assertEqual(sorted(matched), ["a.txt", "b.txt"])
                self.assertEntries(package, [(name, "C:\\Txt\\", "data/" + name) for name in matched] + [
                    ("locked.dat", "C:\\Default\\", "data/locked.dat"),
                    ("a.txt", "D:\\Again\\", "data/a.txt"),
                    ("empty.bin", "C:\\Default\\", "empty.bin"),
                ], cwd)
                self.assertExecutable(raw, package)

    def assertExecutable(self, raw, package):
        block = version_block(raw[:package.data_offset])
        self.assertIsNotNone(block)
        self.assertEqual(version_string(block, "ProductName"), "Setup Tool")
        self.assertEqual(version_string(block, "ProductVersion"), "1.2.3.4")
        self.assertEqual(version_string(block, "CompanyName"), "Example")
        self.assertEqual(version_string(block, "FileVersion"), "1.2.3.4")
        fixed = block.index(struct.pack("<I", 0xFEEF04BD))
        file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", block, fixed + 8)
        self.assertEqual((file_ms, file_ls), (0x00010002, 0x00030004))
        self.assertEqual((product_ms, product_ls), (file_ms, file_ls))

    def test_default_folder_and_setting_lengths(self):
        for builder in BUILDERS:
            with self.subTest(builder=builder.name):
                cwd = fresh_folder(builder.name, "plain")
                write(os.path.join(cwd, "a.txt"), b"a")
                self.build(builder, [
                    'installer name "pkg.exe"',
                    'interface progress "bar percent bar bar" color "red green blue  blue"',
                    'file name "a.txt"',
                ], cwd)
                _, package = self.read(os.path.join(cwd, "pkg.exe"))
                self.assertEqual(self.interface(package), [("interface/progress", "bar percent bar bar")])
                self.assertEntries(package, [("a.txt", "", "a.txt")], cwd)

    def test_collection_failures_write_nothing(self):
        cases = [
            ('file name "data/missing.txt"', "No such file or directory data/missing.txt"),
            ('file name "data/*.none"', "File not found  data/*.none"),
            ('file name "data/*.dir"', "Directory empty  data/*.dir"),
            ('file name "data/only.dir"', "File not found  data/only.dir"),
            ('file name "%s.txt"' % ("n" * 300), "Path too long  %s.txt" % ("n" * 300)),
        ]
        for builder in BUILDERS:
            for line, message in cases:
                with self.subTest(builder=builder.name, line=line[:40]):
                    cwd = fresh_folder(builder.name, "failure")
                    write(os.path.join(cwd, "data", "a.txt"), b"a")
                    os.makedirs(os.path.join(cwd, "data", "only.dir"))
                    printed, status = self.build(builder, [
                        'installer name "pkg.exe"', 'file name "data/a.txt"', line], cwd,
                        succeeds=False)
                    message = message.replace("/", builder.sep)
                    self.assertEqual(printed, CORRECT + "Build start \n" + message + "\n")
                    self.assertEqual(status, 1)
                    self.assertFalse(os.path.exists(os.path.join(cwd, "pkg.exe")))

    def test_version_refusals(self):
        cases = [
            # (product line, message that ends the build before anything is written)
            ('product version "1.2.3.4.5"', "Error format  1.2.3.4.5"),
            ('product name "%s" company "Example"' % ("n" * 51),
             "string too length  " + "n" * 51),
        ]
        for builder in BUILDERS:
            for line, message in cases:
                with self.subTest(builder=builder.name, line=line[:30]):
                    cwd = fresh_folder(builder.name, "version")
                    write(os.path.join(cwd, "a.txt"), b"a")
                    lines = ['installer name "pkg.exe"', 'file name "a.txt"', line]
                    printed, status = self.build(builder, lines, cwd, succeeds=False)
                    self.assertEqual(printed, CORRECT + "Build start \n" + message + "\n")
                    self.assertEqual(status, 1)
                    self.assertEqual(os.listdir(cwd), ["a.txt"])

    def test_linux_builds_are_reproducible(self):
        builder = BUILDERS[0]
        packages = []
        for run in ("first", "second"):
            cwd = fresh_folder("linux", "repro", run)
            self.make_sources(cwd)
            self.build(builder, [
                'installer name "pkg.exe" extract "C:\\Demo\\"',
                'interface progress "percent" color "blue"',
                'product name "Demo" version "2.0" company "Example"',
                'file name "data/*.txt"', 'file name "data/locked.dat"',
            ], cwd)
            with open(os.path.join(cwd, "pkg.exe"), "rb") as f:
                packages.append(f.read())
        self.assertEqual(packages[0], packages[1])

    def test_package_folder_that_cannot_be_made(self):
        for builder in BUILDERS:
            with self.subTest(builder=builder.name):
                cwd = fresh_folder(builder.name, "nofolder")
                write(os.path.join(cwd, "a.txt"), b"a")
                printed, status = self.build(builder, [
                    'installer name "no/such/pkg.exe"', 'file name "a.txt"'], cwd, succeeds=False)
                path = "no/such/pkg.exe".replace("/", builder.sep)
                # The build stops at the stub copy, its first failed step.
                self.assertEqual(printed, CORRECT + "Build start \nNot create directory %s\n" % path)
                self.assertEqual(status, 1)
                self.assertFalse(os.path.exists(os.path.join(cwd, "no")))

    def test_pipes_are_refused_without_waiting(self):
        cwd = fresh_folder("linux", "pipe")
        write(os.path.join(cwd, "data", "a.txt"), b"a")
        os.mkfifo(os.path.join(cwd, "data", "pipe"))
        for pattern in ("data/pipe", "data/*"):
            with self.subTest(pattern=pattern):
                printed, status = self.build(BUILDERS[0], [
                    'installer name "pkg.exe"', 'file name "%s"' % pattern], cwd, succeeds=False)
                self.assertEqual(printed, CORRECT + "Build start \nError with file data/pipe\n")
                self.assertEqual(status, 1)

    def test_exit_status_tells_whether_a_build_failed(self):
        cwd = fresh_folder("linux", "status")
        write(os.path.join(cwd, "a.txt"), b"a")
        good = ['installer name "pkg.exe"', 'file name "a.txt"', "build"]
        cases = [
            (good + ["exit"], 0),
            (good, 0),  # the end of the input ends the run as "exit" does
            (['installer name "pkg.exe"', "build"] + good[1:], 1),  # a check failed first
            (good + ['file name "missing.txt"', "build", "view"], 1),
        ]
        for lines, status in cases:
            with self.subTest(lines=lines):
                self.assertEqual(BUILDERS[0].run(lines, cwd)[1], status)

    def test_free_space_is_asked_where_the_package_goes(self):
        cwd = fresh_folder("linux", "space")
        write(os.path.join(cwd, "a.txt"), b"a")
        write(os.path.join(cwd, "plain"), b"")
        printed, status = self.build(BUILDERS[0], [
            'installer name "plain/sub/pkg.exe"', 'file name "a.txt"'], cwd, succeeds=False)
        self.assertEqual(printed, CORRECT + "Build start \nIt is impossible to determine the "
                         "amount of free disk space on  plain/sub/\n")
        self.assertEqual(status, 1)


class WindowsBuilderTest(unittest.TestCase):
    def test_imports_only_known_system_dlls(self):
        # Anything outside the KnownDLLs could be planted beside a package's builder.
        pe = pefile.PE(SFXBUILD_WIN32)
        dlls = {entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}
        known = {"kernel32.dll", "user32.dll", "msvcrt.dll", "advapi32.dll", "gdi32.dll",
                 "shell32.dll", "ole32.dll"}
        self.assertTrue(dlls <= known, dlls)
        self.assertNotIn("version.dll", dlls)

    def test_carries_the_stub_as_its_resource(self):
        pe = pefile.PE(SFXBUILD_WIN32)
        with open(STUB, "rb") as f:
            stub = f.read()
        for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if kind.name is not None and str(kind.name) == "BINARY":
                name = kind.directory.entries[0]
                self.assertEqual(str(name.name), "IDU_SAMPLEEXE")
                data = name.directory.entries[0].data.struct
                self.assertEqual(pe.get_data(data.OffsetToData, data.Size), stub)
                return
        self.fail("no BINARY resource")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
