"""Packages whose folders start with places, and packages that extract to a
temporary folder, written record by record and run by the real stub under
Wine: each place resolved to the folder Wine names for it, a place the
machine lacks refused before anything is written, `%` taken as it is
without the places record; the temporary folder made, the program run in
it, and the folder gone afterwards however the run ends."""
import getpass
import os
import re
import shutil
import subprocess
import sys
import unittest

from support.preamble import SCRATCH, STUB, WINE_PREFIX, WINE_RUN
from support.package_writer import PackedFile, wine_path, write_package

PIECE = 19  # the bytes of a text each record holds
USER = getpass.getuser()


def places():
    """Each place and the folder Wine's prefix names for it: a 64-bit prefix
    gives a 32-bit program the Program Files (x86) folder, a 32-bit one has a
    single Program Files folder, which %ProgramW6432% falls back to; the
    temporary folder is the user's TEMP variable."""
    subprocess.run([WINE_RUN, "--init"], check=True)
    with open(os.path.join(WINE_PREFIX, "user.reg"), encoding="latin-1") as f:
        found = re.search(r'^"TEMP"=(?:str\(2\):)?"([^"]*)"', f.read(), re.M)
    temporary = found.group(1).replace("\\\\", "\\").replace("%USERPROFILE%",
                                                           rf"C:\users\{USER}")
    x86 = os.path.isdir(host_path(r"C:\Program Files (x86)"))
    return [
        ("%ProgramFiles%", r"C:\Program Files (x86)" if x86 else r"C:\Program Files"),
        ("%ProgramW6432%", r"C:\Program Files"),
        ("%LOCALAPPDATA%", rf"C:\users\{USER}\AppData\Local"),
        ("%APPDATA%", rf"C:\users\{USER}\AppData\Roaming"),
        ("%TEMP%", temporary),
        ("%WINDIR%", r"C:\windows"),
    ]


def temporary_folder():
    return dict(places())["%TEMP%"]


def pieces(key, text):
    """`text` as the records under `key` that hold it, as the builder cuts it."""
    data = text.encode()
    return [(key, data[at:at + PIECE]) for at in range(0, len(data), PIECE)] or [(key, b"")]


def host_path(windows):
    """Where a folder of Wine's drive C: lies on this machine."""
    assert windows[:3].upper() == "C:\\", windows
    return os.path.join(WINE_PREFIX, "drive_c", *windows[3:].split("\\"))


def leftovers():
    """What the stub may have left in the temporary folder: folders named as it
    names its own (the tests' scratch folders there are named otherwise)."""
    return sorted(n for n in os.listdir(host_path(temporary_folder()))
                  if re.fullmatch(r"sfx[a-p]{8}", n))


class StubPlacesTest(unittest.TestCase):
    def setUp(self):
        self.root = os.path.join(SCRATCH, "stub_places", self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.root, ignore_errors=True)
        os.makedirs(self.root)
        self.package = os.path.join(self.root, "setup.exe")
        self.report = os.path.join(self.root, "report.txt")

    def run_stub(self, *arguments):
        done = subprocess.run([WINE_RUN, self.package, *arguments], cwd=self.root,
                              capture_output=True, timeout=300)
        return done.returncode, done.stdout.decode("latin-1").replace("\r\n", "\n")

    def test_each_place_is_the_folder_the_machine_names(self):
        for place, folder in places():
            with self.subTest(place):
                mine = f"sfx-places-test-{place.strip('%').lower()}"
                shutil.rmtree(host_path(f"{folder}\\{mine}"), ignore_errors=True)
                extract = f"{place}\\{mine}\\"
                files = [PackedFile("a.txt", extract, b"placed")]
                settings = pieces("package/extract", extract) + [("package/places", "yes")]
                write_package(STUB, self.package, files, settings, check=True)
                self.assertEqual(self.run_stub(),
                                 (0, f"install {folder}\\{mine}\\a.txt successfully.\n"))
                with open(os.path.join(host_path(f"{folder}\\{mine}"), "a.txt"), "rb") as f:
                    self.assertEqual(f.read(), b"placed")
                shutil.rmtree(host_path(f"{folder}\\{mine}"))

    def test_a_place_the_machine_lacks_stops_the_run_before_anything_is_written(self):
        out = os.path.join(self.root, "out")
        files = [PackedFile("a.txt", wine_path(out) + "\\", b"first"),
                 PackedFile("b.txt", "%SFX_NO_SUCH_PLACE%\\App\\", b"second")]
        write_package(STUB, self.package, files, [("package/places", "yes")], check=True)
        self.assertEqual(self.run_stub(), (1, "No folder for %SFX_NO_SUCH_PLACE%\\App\\\n"))
        self.assertFalse(os.path.exists(out))

    def test_without_the_places_record_a_percent_is_a_character(self):
        for more in ([], [("package/places", "no")]):
            with self.subTest(more=more):
                shutil.rmtree(os.path.join(self.root, "%TEMP%"), ignore_errors=True)
                files = [PackedFile("a.txt", "%TEMP%\\", b"literal")]
                write_package(STUB, self.package, files, more, check=True)
                self.assertEqual(self.run_stub(), (0, "install %TEMP%\\a.txt successfully.\n"))
                self.assertTrue(os.path.isfile(os.path.join(self.root, "%TEMP%", "a.txt")))

    def temporary(self, script, run="setup.cmd", folder="App\\", more=()):
        """A package extracting `script` as setup.cmd and a read-only file, a
        level deeper, to a temporary folder, then running `run`."""
        extract = "C:\\Packaged\\"
        files = [PackedFile("setup.cmd", extract, script.replace("\n", "\r\n").encode()),
                 PackedFile("kept.txt", extract + folder, b"read only", attributes=0x21)]
        files += list(more)
        settings = (pieces("package/extract", extract) + pieces("package/run", run) +
                    [("package/temporary", "yes")])
        write_package(STUB, self.package, files, settings, check=True)

    def script(self, code):
        """A setup script that records its folder and what is in it, leaves a
        hidden read-only file and a folder of its own, and ends with `code`."""
        report = wine_path(self.report)
        return (f"@echo off\n"
                f"echo %CD%> \"{report}\"\n"
                f"dir /b /s >> \"{report}\"\n"
                f"mkdir made\n"
                f"echo made> made\\log.txt\n"
                f"attrib +r +h made\\log.txt\n"
                f"exit /b {code}\n")

    def test_a_temporary_folder_holds_the_run_and_goes_with_it(self):
        before = leftovers()
        for code in (0, 3):
            with self.subTest(code=code):
                self.temporary(self.script(code))
                status, out = self.run_stub()
                self.assertEqual(status, code, out)
                with open(self.report, encoding="latin-1") as f:
                    lines = f.read().splitlines()
                here = lines[0]
                self.assertRegex(here, r"^" + re.escape(temporary_folder()) + r"\\sfx[a-p]{8}$")
                self.assertEqual(out, f"install {here}\\setup.cmd successfully.\n"
                                      f"install {here}\\App\\kept.txt successfully.\n")
                self.assertEqual(sorted(lines[1:]), [f"{here}\\App", f"{here}\\App\\kept.txt",
                                                     f"{here}\\setup.cmd"])
                self.assertFalse(os.path.exists(host_path(here)))
                self.assertEqual(leftovers(), before)

    def test_a_failed_run_leaves_no_temporary_folder_either(self):
        before = leftovers()
        deep = "d" * 230 + "\\"  # fits the package, not the temporary folder
        outside = PackedFile("x.txt", "C:\\Elsewhere\\", b"outside")
        cases = [
            ("a program that cannot start", "missing.exe", "App\\", (), 1,
             "Cannot start " + temporary_folder() + "\\sfx"),
            ("a folder that no longer fits", "setup.cmd", deep, (), 1, "Path too long "),
            ("a file outside the installer's folder", "setup.cmd", "App\\", [outside], 1,
             "Package damaged  C:\\Elsewhere\\"),
        ]
        for what, run, folder, more, status, message in cases:
            with self.subTest(what):
                self.temporary(self.script(0), run=run, folder=folder, more=more)
                done, out = self.run_stub()
                self.assertEqual(done, status, out)
                self.assertIn(message, out)
                self.assertFalse(os.path.exists(self.report))
                self.assertFalse(os.path.exists(host_path("C:\\Elsewhere")))
                self.assertEqual(leftovers(), before)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
