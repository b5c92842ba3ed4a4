"""One verdict for every entry: a crafted package that --verify calls ok the
real stub installs completely under Wine, and one it calls damaged the stub
refuses before writing anything. The builders refuse the same entries where a
source can be made on Linux, and two sources that Windows takes for one file."""
import os
import shutil
import subprocess
import unittest

from support.preamble import SCRATCH, WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32, STUB
from support.package_writer import PackedFile, wine_path, write_package
from support import scratch
from support.scratch import write

EARLIEST = -11644473600  # 1601-01-01 00:00:00: file time 0
DONE = "Build complete "
BUILDERS = {"linux": [SFXBUILD_LINUX], "win32": [WINE_RUN, SFXBUILD_WIN32]}
FOLDER = "out\\"  # below the stub's current folder: a level of 256 units fits the field

# (what, name, levels below the target folder, fields, sound)
ENTRIES = [
    ("plain name", "readme.txt", "", {}, True),
    ("name of 255 units", "n" * 251 + ".txt", "", {}, True),
    ("nested folders", "a.txt", "sub\\deeper\\", {}, True),
    ("the second of 1601", "old.txt", "", {"modified": EARLIEST + 1}, True),
    ("star in the name", "a*b.txt", "", {}, False),
    ("colon in the name", "a:b.txt", "", {}, False),
    ("pipe in the name", "a|b.txt", "", {}, False),
    ("control character", "a\x01b.txt", "", {}, False),
    ("escape sequence", "\x1b]2;x\x07.txt", "", {}, False),
    ("name of 256 units", "n" * 252 + ".txt", "", {}, False),
    ("device name", "aux.txt", "", {}, False),
    ("reserved in a level", "a.txt", "bad|dir\\", {}, False),
    ("device as a level", "a.txt", "CON\\", {}, False),
    ("trailing dot in a level", "a.txt", "dir.\\", {}, False),
    ("trailing blank in a level", "a.txt", "dir \\", {}, False),
    ("dot dot level", "a.txt", "sub\\..\\", {}, False),
    ("dot level", "a.txt", ".\\", {}, False),
    ("empty level", "a.txt", "sub\\\\", {}, False),
    ("level of 256 units", "a.txt", "d" * 256 + "\\", {}, False),
    ("file time 0", "a.txt", "", {"modified": EARLIEST}, False),
]


def run(command, *args, cwd=None, typed=None):
    done = subprocess.run(command + list(args), input=typed, cwd=cwd, capture_output=True,
                          timeout=300)
    decode = lambda b: b.decode("utf-8", "replace").replace("\r\n", "\n")
    return done.returncode, decode(done.stdout), decode(done.stderr)


class EntryRulesTest(unittest.TestCase):
    def setUp(self):
        self.root = scratch.fresh(os.path.join(SCRATCH, "entry_rules", self.id().rsplit(".")[-1]))
        self.package = os.path.join(self.root, "setup.exe")
        self.out = os.path.join(self.root, "out")

    def native(self, builder, path):
        return path if builder == "linux" else wine_path(path)

    def test_the_reader_and_the_stub_agree_on_every_entry(self):
        for what, name, levels, fields, sound in ENTRIES:
            with self.subTest(what):
                shutil.rmtree(self.out, ignore_errors=True)
                files = [PackedFile("first.txt", FOLDER, b"1"),
                         PackedFile(name, FOLDER + levels, b"x", **fields)]
                write_package(STUB, self.package, files, check=True)
                for reader, command in BUILDERS.items():
                    code, out, _ = run(command, "--verify", self.native(reader, self.package))
                    self.assertEqual(code, 0 if sound else 1, f"{reader}: {out}")
                    self.assertEqual(out.split(": ")[-1].split(" (")[0].strip(),
                                     "ok" if sound else "damaged", f"{reader}: {out}")
                code, out, _ = run([WINE_RUN], self.package, cwd=self.root)
                if sound:
                    self.assertEqual(code, 0, out)
                    for f in files:
                        path = os.path.join(self.root, *f.folder.split("\\"), f.name)
                        self.assertTrue(os.path.isfile(path), path)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertFalse(os.path.exists(self.out), out)

    def test_twin_entries_install_the_later_one_with_a_warning(self):
        files = [PackedFile("\u00c4.txt".encode("utf-8"), FOLDER, b"earlier"),
                 PackedFile("\u00e4.txt".encode("utf-8"), FOLDER, b"later")]
        write_package(STUB, self.package, files, code_page=65001, check=True)
        for reader, command in BUILDERS.items():
            with self.subTest(reader):
                code, out, err = run(command, "--verify", self.native(reader, self.package))
                self.assertEqual((code, out.split(": ")[-1]), (0, "ok\n"), err)
                self.assertIn("warning: entries 1 and 2 go to one file", err)
                code, out, _ = run(command, "--list", self.native(reader, self.package))
                self.assertEqual(code, 0, out)
                self.assertIn("warning: entries 1 and 2 go to one file", out)
        code, out, _ = run([WINE_RUN], self.package, cwd=self.root)
        self.assertEqual(code, 0, out)
        names = os.listdir(self.out)
        self.assertEqual(len(names), 1, names)
        with open(os.path.join(self.out, names[0]), "rb") as f:
            self.assertEqual(f.read(), b"later")

    def test_listing_escapes_control_characters(self):
        files = [PackedFile("a\x1b[2Jb\rc.txt", "C:\\x\\", b"x")]
        write_package(STUB, self.package, files, [("interface/color", "\x1b]2;t\x07")])
        code, out, _ = run([SFXBUILD_LINUX], "--list", self.package)
        self.assertNotIn("\x1b", out)
        self.assertNotIn("\r", out)
        self.assertIn("a\\x1b[2Jb\\x0dc.txt", out)
        self.assertIn("\\x1b]2;t\\x07", out)

    def test_builders_refuse_what_the_stub_would_refuse(self):
        src = os.path.join(self.root, "src")
        cases = [  # (what, sources, description lines, message)
            ("reserved character", ["a*b.txt"], ['file name "src/a*b.txt"'],
             "Error with file src/a*b.txt"),
            ("control character", ["a\x01b.txt"], ['file name "src/*.txt"'],
             "Error with file src/a\x01b.txt"),
            ("device name", ["aux.txt"], ['file name "src/*.txt"'], "Error with file src/aux.txt"),
            ("folder Windows refuses", ["a.txt"],
             ['installer extract "C:\\bad|dir\\"', 'file name "src/a.txt"'],
             'Folder holds a character Windows refuses in a path "C:\\bad|dir\\"'),
            ("device as a level", ["a.txt"], ['file name "src/a.txt" extract "C:\\x\\con\\"'],
             "Folder holds a part Windows refuses"),
            ("twins in case", ["\u00c4.txt", "\u00e4.txt"], ['file name "src/*.txt"'],
             "same target as src/"),
            ("one name from two folders", ["d1/readme.txt", "d2/readme.txt"],
             ['file name "src/d1/readme.txt"', 'file name "src/d2/readme.txt"'],
             "Error with file src/d2/readme.txt\nsame target as src/d1/readme.txt"),
        ]
        for what, sources, lines, message in cases:
            shutil.rmtree(src, ignore_errors=True)
            for source in sources:
                write(os.path.join(src, source), source.encode("utf-8"))
            script = 'installer name "pkg.exe"\n' + "\n".join(lines) + "\nbuild\nexit\n"
            for builder, command in BUILDERS.items():
                expected, typed = message, script
                if builder == "win32":
                    typed = script.replace("src/", "src\\").replace("d1/", "d1\\")
                    expected = message.replace("src/", "src\\").replace("d1/", "d1\\")
                    expected = expected.replace("d2/", "d2\\")
                    typed = typed.replace("d2/", "d2\\")
                    if not expected.isascii() or not expected.replace("\n", "").isprintable():
                        expected = expected.split(" src")[0]  # Wine shows such names its own way
                with self.subTest(what, builder=builder):
                    code, out, _ = run(command, cwd=self.root, typed=typed.encode("utf-8"))
                    self.assertIn(expected, out)
                    self.assertNotIn(DONE, out)
                    self.assertEqual(code, 1, out)
                    self.assertFalse(os.path.exists(os.path.join(self.root, "pkg.exe")))


if __name__ == "__main__":
    unittest.main(verbosity=2)
