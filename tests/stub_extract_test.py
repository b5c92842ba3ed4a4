"""Packages extracted by the real stub under Wine: output lines, bytes, times,
folders, refused packages, and the exit code."""
import os
import shutil
import subprocess
import sys
import unittest

from support.preamble import SCRATCH, WINE_RUN, STUB
from support.package_writer import PackedFile, wine_path, write_package
from support.scratch import noise



class StubExtractTest(unittest.TestCase):
    def setUp(self):
        self.root = os.path.join(SCRATCH, "stub_extract", self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.root, ignore_errors=True)
        os.makedirs(self.root)
        self.package = os.path.join(self.root, "setup.exe")

    def folder(self, *parts):
        """A Windows folder inside the scratch folder, ending in a separator."""
        return wine_path(os.path.join(self.root, *parts)) + "\\"

    def local(self, wine_name):
        return wine_name[2:].replace("\\", "/")

    def run_stub(self, *args):
        done = subprocess.run([WINE_RUN, self.package, *args], cwd=self.root,
                              capture_output=True, timeout=300)
        return done.returncode, done.stdout.decode("latin-1").replace("\r\n", "\n")

    def test_stub_fits_in_64_kib(self):
        self.assertLessEqual(os.path.getsize(STUB), 65536)

    def test_unpackaged_stub_prints_nothing(self):
        shutil.copyfile(STUB, self.package)
        self.assertEqual(self.run_stub("ignored", "args"), (0, ""))

    def test_files_come_out_whole_with_their_times(self):
        out = self.folder("out")
        files = [
            PackedFile("a.txt", out, b"hello\r\nworld\n", modified=1600000000),
            PackedFile("empty.bin", out, b"", modified=1500000000),
            PackedFile("block.bin", out, noise(262144, 1), modified=1400000000),
            PackedFile("block1.bin", out, noise(262145, 2), modified=4102444800),
            PackedFile("rel.txt", "sub\\", b"relative", modified=1300000000),
            PackedFile("here.txt", "", b"current", modified=1200000000),
            PackedFile("ro.txt", out, b"read only", attributes=0x21),
        ]
        write_package(STUB, self.package, files)
        code, stdout = self.run_stub()
        self.assertEqual(code, 0, stdout)
        self.assertEqual(stdout, "".join(
            f"install {f.folder}{f.name} successfully.\n" for f in files))
        for f in files:
            if f.folder.startswith("Z:"):
                path = self.local(f.folder + f.name)
            else:
                path = os.path.join(self.root, f.folder.replace("\\", "/"), f.name)
            with open(path, "rb") as written:
                self.assertEqual(written.read(), f.data, f.name)
            self.assertEqual(int(os.stat(path).st_mtime), f.modified, f.name)
            writable = bool(os.stat(path).st_mode & 0o200)
            self.assertEqual(writable, not f.attributes & 0x01, f.name)

    def test_percent_display_goes_between_the_line_and_its_end(self):
        out = self.folder("out")
        files = [PackedFile("big.bin", out, noise(262145, 3)), PackedFile("e", out, b"")]
        write_package(STUB, self.package, files,
                      [("interface/color", "green"), ("interface/progress", "percent")])
        code, stdout = self.run_stub()
        self.assertEqual(code, 0, stdout)
        self.assertEqual(stdout, f"install {out}big.bin 99%100% successfully.\n"
                                 f"install {out}e successfully.\n")

    def test_output_off_a_console_keeps_every_byte(self):
        # No path is shortened off a console, and every line arrives, the
        # failure's too, through a pipe and, in blocks, into a file.
        out, blocked = self.folder("out"), self.folder("blocked", "sub")
        with open(os.path.join(self.root, "blocked"), "wb") as in_the_way:
            in_the_way.write(b"a file where a folder should be")
        long_name = "a-name-no-console-line-holds-beside-a-bar-of-fifty-cells" * 2 + ".bin"
        names = [long_name, "\u65e5\u672c.txt", "big.bin"]
        files = [PackedFile(n.encode(), out, noise(262145, 4)) for n in names]
        files.append(PackedFile(b"never.txt", blocked, b"x"))
        shown = [(out + name).encode("utf-8").decode("latin-1") for name in names]
        for mode, middle in [("bar", ["\n", ""]), ("percent", ["99%100% "] * 2), ("", [""] * 2)]:
            settings = [("interface/progress", mode)] if mode else []
            write_package(STUB, self.package, files, settings, code_page=65001, check=True)
            lines = [f"install {path} {middle[i > 0 and mode == 'bar']}" +
                     ("\n" if mode == "bar" else "") + "successfully.\n"
                     for i, path in enumerate(shown)]
            expected = "".join(lines) + f"Not create directory {blocked}never.txt\n"
            with self.subTest(mode=mode, to="pipe"):
                self.assertEqual(self.run_stub(), (1, expected))
            with self.subTest(mode=mode, to="file"):
                with open(os.path.join(self.root, "said.txt"), "wb") as said:
                    code = subprocess.run([WINE_RUN, self.package], cwd=self.root, stdout=said,
                                          timeout=300).returncode
                with open(os.path.join(self.root, "said.txt"), "rb") as said:
                    text = said.read().decode("latin-1").replace("\r\n", "\n")
                self.assertEqual((code, text), (1, expected))

    def test_every_missing_folder_level_is_made(self):
        new, deep = self.folder("new"), self.folder("other", "deep", "er")
        files = [PackedFile("a.txt", new, b"a"), PackedFile("b.txt", self.folder("new", "sub"), b"b"),
                 PackedFile("c.txt", deep, b"c"), PackedFile("d.txt", new, b"d")]
        write_package(STUB, self.package, files)
        code, stdout = self.run_stub()
        self.assertEqual(code, 0, stdout)
        for file in files:
            with open(self.local(file.folder + file.name), "rb") as written:
                self.assertEqual(written.read(), file.data, file.name)

    def test_folder_level_that_cannot_be_made_stops_the_run(self):
        new, blocked = self.folder("new"), self.folder("blocked", "sub")
        with open(os.path.join(self.root, "blocked"), "wb") as in_the_way:
            in_the_way.write(b"a file where a folder should be")
        files = [PackedFile("a.txt", new, b"a"), PackedFile("b.txt", blocked, b"b"),
                 PackedFile("c.txt", new, b"c")]
        write_package(STUB, self.package, files)
        code, stdout = self.run_stub()
        self.assertEqual(code, 1)
        self.assertEqual(stdout, f"install {new}a.txt successfully.\n"
                                 f"Not create directory {blocked}b.txt\n")
        self.assertFalse(os.path.exists(self.local(new + "c.txt")))

    def test_damaged_packages_are_refused_before_writing(self):
        out = self.folder("out")
        cases = {
            "truncated": ([PackedFile("a.bin", out, noise(1000, 4))], 1),
            "escaping name": ([PackedFile("..\\a.bin", out, b"x")], 0),
        }
        for what, (files, cut) in cases.items():
            with self.subTest(what):
                write_package(STUB, self.package, files)
                with open(self.package, "r+b") as package:
                    package.truncate(os.path.getsize(self.package) - cut)
                code, stdout = self.run_stub()
                self.assertEqual(code, 1)
                self.assertEqual(stdout, f"Error reading file {wine_path(self.package)}\n")
                self.assertFalse(os.path.exists(self.local(out)))

    def test_unknown_drive_stops_before_writing(self):
        out = self.folder("out")
        write_package(STUB, self.package, [PackedFile("a.txt", out, b"a"),
                                           PackedFile("b.txt", "Q:\\nowhere\\", b"b")])
        code, stdout = self.run_stub("--ignored")
        self.assertEqual(code, 1)
        self.assertEqual(stdout, "It is impossible to determine the amount of free disk space"
                                 " on  Q:\\nowhere\\\n")
        self.assertFalse(os.path.exists(self.local(out)))

    def test_signature_after_the_contents_is_fine(self):
        out = self.folder("out")
        write_package(STUB, self.package, [PackedFile("a.txt", out, b"abc")])
        with open(self.package, "ab") as package:
            package.write(b"\x30\x82" + bytes(200))
        code, stdout = self.run_stub()
        self.assertEqual((code, stdout), (0, f"install {out}a.txt successfully.\n"))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
