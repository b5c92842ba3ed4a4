"""The records a package carries about itself, as both builders write them:
"package/codepage" for names outside ASCII (and the Linux builder's refusal
of names that are not UTF-8), a check record in every package, and a PE
checksum that matches the final file."""
import os
import subprocess
import unittest

import pefile

from support.preamble import SCRATCH, WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32
from support.package_reader import read_package
from support.scratch import fresh, write

LINUX = [SFXBUILD_LINUX]
WIN32 = [WINE_RUN, SFXBUILD_WIN32]
DONE = "Build complete "
NAMES = ["café.txt", "naïve résumé.txt", "日本.txt"]


def run(command, lines, cwd):
    script = b"".join(line + b"\n" for line in lines + [b"build", b"exit"])
    done = subprocess.run(command, input=script, cwd=cwd, capture_output=True, timeout=300)
    return done.returncode, done.stdout.replace(b"\r\n", b"\n")


def package_of(path):
    with open(path, "rb") as f:
        raw = f.read()
    return raw, read_package(raw)


class PackageRecordsTest(unittest.TestCase):
    def test_linux_names_outside_ascii_are_utf8(self):
        cases = [  # names on disk, folder typed, code page record expected
            (["plain.txt", "other.dat"], b"C:\\Plain\\", None),
            (NAMES, b"C:\\Plain\\", "65001"),
            (["plain.txt"], "C:\\Données\\".encode(), "65001"),
        ]
        for names, folder, code_page in cases:
            with self.subTest(names=names, folder=folder):
                cwd = fresh(os.path.join(SCRATCH, "records", "linux"))
                for i, name in enumerate(names):
                    write(os.path.join(cwd, "src", name), b"%d" % i * (i + 1))
                status, out = run(LINUX, [b'installer name "pkg.exe" extract "' + folder + b'"',
                                          b'file name "src/*"'], cwd)
                self.assertEqual(status, 0, out)
                raw, package = package_of(os.path.join(cwd, "pkg.exe"))
                settings = dict(package.settings)
                self.assertEqual(settings.get("package/codepage"), code_page)
                keys = [key for key, _ in package.settings]
                self.assertEqual(keys[0], "package/check")  # no interface records here
                got = sorted(e.name.encode("latin-1").decode("utf-8") for e in package.entries)
                self.assertEqual(got, sorted(names))
                self.assertEqual({e.folder.encode("latin-1") for e in package.entries}, {folder})
                self.assertTrue(pefile.PE(data=raw).verify_checksum())

    def test_linux_refuses_texts_that_are_not_utf8(self):
        cases = [  # name on disk, folder typed, subject of the message
            (b"caf\xe9.txt", b"C:\\T\\", b"src/caf\xe9.txt"),
            (b"ok.txt", b"C:\\Donn\xe9es\\", b"C:\\Donn\xe9es\\"),
            (b"cut\xe6\x97.txt", b"C:\\T\\", b"src/cut\xe6\x97.txt"),
        ]
        for name, folder, subject in cases:
            with self.subTest(name=name, folder=folder):
                cwd = fresh(os.path.join(SCRATCH, "records", "refused"))
                os.makedirs(os.path.join(cwd, "src"))
                with open(os.path.join(cwd.encode(), b"src", name), "wb") as f:
                    f.write(b"x")
                status, out = run(LINUX, [b'installer name "pkg.exe" extract "' + folder + b'"',
                                          b'file name "src/*.txt"'], cwd)
                self.assertEqual(status, 1)
                self.assertTrue(out.endswith(b"Build start \nError format  " + subject + b"\n"),
                                out)
                self.assertNotIn(DONE.encode(), out)
                self.assertFalse(os.path.exists(os.path.join(cwd, "pkg.exe")))

    def test_windows_builder_writes_its_ansi_code_page(self):
        cwd = fresh(os.path.join(SCRATCH, "records", "win32"))
        write(os.path.join(cwd, "src", "café.txt"), b"cafe")
        write(os.path.join(cwd, "src", "plain.txt"), b"plain")
        status, out = run(WIN32, [b'installer name "pkg.exe" extract "C:\\T\\"',
                                  b'file name "src\\*.txt"'], cwd)
        self.assertEqual(status, 0, out)
        raw, package = package_of(os.path.join(cwd, "pkg.exe"))
        code_page = dict(package.settings).get("package/codepage")
        self.assertRegex(code_page or "", r"^[1-9][0-9]*$")
        names = sorted(e.name.encode("latin-1").decode("cp%s" % code_page)
                       for e in package.entries)
        self.assertEqual(names, ["café.txt", "plain.txt"])
        self.assertTrue(pefile.PE(data=raw).verify_checksum())


if __name__ == "__main__":
    unittest.main()
