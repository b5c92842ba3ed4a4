"""The stub copy's version resource is rewritten the same way by the Linux and
the Windows builds, and Windows' own version API reads the product texts back."""
import os
import shutil
import struct
import subprocess
import sys
import unittest

import pefile

from support.preamble import SCRATCH, WINE_RUN, STUB, BUILD_LINUX, BUILD_WIN32
from support.pe_resources import resources, version_values

WORK = os.path.join(SCRATCH, "version_resource")
LINUX_TOOL = os.path.join(BUILD_LINUX, "tests", "tools", "sfx_patch_tool")
WINDOWS_TOOL = os.path.join(BUILD_WIN32, "tests", "tools", "sfx_patch_tool.exe")
QUERY = os.path.join(BUILD_WIN32, "tests", "tools", "version_query.exe")
PAIRS = ["name", "Setup Tool", "version", "1.2.3.4", "company", "Example"]


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wine(*args):
    return subprocess.run([WINE_RUN, *args], capture_output=True, timeout=300)


class VersionResourceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(WORK, exist_ok=True)
        cls.original = resources(STUB)[1]

    def patched_copy(self, name, run):
        path = os.path.join(WORK, name)
        shutil.copyfile(STUB, path)
        done = run(path)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(done.stdout, b"")
        return path

    def linux_copy(self, pairs=PAIRS, name="linux.exe"):
        return self.patched_copy(name, lambda path: subprocess.run(
            [LINUX_TOOL, path, *pairs], capture_output=True, timeout=60))

    def windows_copy(self, pairs=PAIRS, name="windows.exe"):
        return self.patched_copy(name, lambda path: wine(
            WINDOWS_TOOL, windows_path(path), *pairs))

    def queried(self, path):
        done = wine(QUERY, windows_path(path))
        self.assertEqual(done.returncode, 0, done.stderr)
        return dict(line.split("=", 1) for line in done.stdout.decode().splitlines())

    def check_file(self, path):
        pe, found = resources(path)
        self.assertEqual(sorted(found), [(16, 1, 0), (16, 1, 1033), (24, 1, 1033)])
        self.assertEqual(found[(16, 1, 1033)], self.original[(16, 1, 1033)])
        self.assertEqual(found[(24, 1, 1033)], self.original[(24, 1, 1033)])
        values = version_values(found[(16, 1, 0)])
        table = "\\StringFileInfo\\040904b0\\"
        for key, text, room in [("ProductName", "Setup Tool", 51), ("CompanyName", "Example", 51),
                                ("ProductVersion", "1.2.3.4", 16),
                                ("FileVersion", "1.2.3.4", 16)]:
            expected = text.encode("utf-16-le") + bytes(2 * (room - len(text)))
            self.assertEqual(values[table + key], expected, key)
        fixed = struct.unpack("<13I", values["\\"])
        self.assertEqual(fixed[0], 0xFEEF04BD)
        self.assertEqual(fixed[2:6], (65538, 196612, 65538, 196612))
        self.assertEqual(pe.OPTIONAL_HEADER.SizeOfImage % pe.OPTIONAL_HEADER.SectionAlignment, 0)
        return found[(16, 1, 0)]

    def check_readable(self, path):
        done = wine(path)
        self.assertEqual((done.returncode, done.stdout), (0, b""), done.stderr)
        self.assertEqual(self.queried(path), {
            "ProductName": "Setup Tool", "CompanyName": "Example", "ProductVersion": "1.2.3.4",
            "FileVersion": "1.2.3.4", "FileVersionMS": "65538", "FileVersionLS": "196612",
            "ProductVersionMS": "65538", "ProductVersionLS": "196612"})

    def test_linux_rewrite(self):
        path = self.linux_copy()
        self.check_file(path)
        self.assertTrue(pefile.PE(path).verify_checksum())
        self.check_readable(path)

    def test_windows_rewrite(self):
        path = self.windows_copy()
        self.check_file(path)
        self.check_readable(path)

    def test_both_builds_write_the_same_file(self):
        linux, windows = self.linux_copy(), self.windows_copy()
        self.assertEqual(self.check_file(linux), self.check_file(windows))
        with open(linux, "rb") as a, open(windows, "rb") as b:
            self.assertTrue(a.read() == b.read(), "the rewritten files differ")

    def test_texts_not_given_show_empty(self):
        # The stub's placeholders are blanks and zeros: none of them may show.
        for pairs in ([], ["name", "Setup Tool"], ["version", "1.2", "company", "Example"]):
            given = dict(zip(pairs[::2], pairs[1::2]))
            version = given.get("version", "")
            expected = {"ProductName": given.get("name", ""),
                        "CompanyName": given.get("company", ""),
                        "ProductVersion": version, "FileVersion": version,
                        "FileVersionMS": "0", "FileVersionLS": "65538" if version else "0"}
            expected["ProductVersionMS"] = expected["FileVersionMS"]
            expected["ProductVersionLS"] = expected["FileVersionLS"]
            for copy in (self.linux_copy, self.windows_copy):
                with self.subTest(pairs=pairs, builder=copy.__name__):
                    path = copy(pairs, name=copy.__name__ + "-%d.exe" % len(pairs))
                    self.assertEqual(self.queried(path), expected)

    def test_windows_path_needs_no_version_dll(self):
        pe = pefile.PE(WINDOWS_TOOL)
        dlls = {entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}
        self.assertNotIn("version.dll", dlls)
        self.assertIn("kernel32.dll", dlls)

    def test_refusal_leaves_the_file_alone(self):
        path = os.path.join(WORK, "refused.exe")
        shutil.copyfile(STUB, path)
        done = subprocess.run([LINUX_TOOL, path, "name", "Setup Tool", "version", "1.2.3.4.5"],
                              capture_output=True, timeout=60)
        self.assertEqual(done.stdout, b"Error format  1.2.3.4.5\n")
        with open(path, "rb") as patched, open(STUB, "rb") as stub:
            self.assertEqual(patched.read(), stub.read())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
