"""sfxbuild FILE... as a script sees it: each message on standard error after
FILE:LINE, every refused source named, a hint after a common slip, one summary
line per FILE, -o DIR for the packages, -h; and the progress line, drawn only
on a terminal."""
import os
import pty
import select
import shutil
import subprocess
import sys
import unittest

from cli_test import BUILDERS, LINUX, saved
from support.preamble import SCRATCH
from support.scratch import fresh, write

GOOD = saved("out.exe", "C:\\App\\", ("a.txt", ""))

VERSION_SHAPE = 'a version is up to four numbers from 0 to 65535 separated by dots, as "1.2.3.4"'

# Each slip, the file that makes it (one line of it per list item) and what
# standard error says then, up to the last line, "FILE: not built".
SLIPS = [
    ("value without quotes",
     ['<installer>', '<name>', 'out.exe', '</name>', '</installer>',
      '<file>', '<name>', '"a.txt"', '</name>', '</file>'],
     ['slip.txt:2: Parametrs file name absent',
      'slip.txt:3: out. the command is unrecognized or invalid in the current block',
      'slip.txt:3: hint: a value goes in double quotes: "out.exe"',
      'slip.txt:1: Required element name absent']),
    ("folder value without quotes",
     ['<installer>', '<name>', '"out.exe"', '</name>', '<extract>', 'C:\\App\\', '</extract>',
      '</installer>', '<file>', '<name>', '"a.txt"', '</name>', '</file>'],
     ['slip.txt:6: C: the command is unrecognized or invalid in the current block',
      'slip.txt:6: hint: a value goes in double quotes: "C:\\App\\"']),
    ("string open at the end of its line",
     ['<installer>', '<name>', '"out.exe', '</name>', '</installer>',
      '<file>', '<name>', '"a.txt"', '</name>', '</file>'],
     ['slip.txt:8: a. the command is unrecognized or invalid in the current block',
      'slip.txt:8: hint: the string that starts on line 3 runs on past the end of that line: '
      'is its closing " missing?',
      'slip.txt: Required element file absent',
      'slip.txt: Required element name absent']),
    ("string open at the end of the file",
     ['<installer>', '<name>', '"out.exe"', '</name>', '</installer>',
      '<file>', '<name>', '"a.txt', '</name>', '</file>'],
     ['slip.txt:7: For file name is missing "value"',
      'slip.txt:8: String still open at the end of slip.txt',
      'slip.txt:8: hint: the string that starts here is never closed: is its closing " missing?',
      'slip.txt:6: Required element name absent']),
    ("folder without its back slash",
     ['<installer>', '<name>', '"out.exe"', '</name>', '</installer>',
      '<file>', '<name>', '"a.txt"', '</name>', '<extract>', '"C:\\Acme Tool"', '</extract>',
      '</file>'],
     ['slip.txt:11: Folder does not end with a back slash "C:\\Acme Tool"',
      'slip.txt:11: hint: a folder ends with a back slash: "C:\\Acme Tool\\"']),
    ("misspelt word",
     ['<installer>', '<nme>', '"out.exe"', '</nme>', '</installer>',
      '<file>', '<name>', '"a.txt"', '</name>', '</file>'],
     ['slip.txt:2: nme the command is unrecognized or invalid in the current block',
      'slip.txt:2: hint: did you mean "name"?',
      'slip.txt:1: Required element name absent']),
    ("misspelt element of a block",
     ['<installer>', '<name>', '"out.exe"', '</name>', '</installer>',
      '<file>', '<name>', '"a.txt"', '</name>', '<extarct>', '"sub\\"', '</extarct>', '</file>'],
     ['slip.txt:10: extarct the command is unrecognized or invalid in the current block',
      'slip.txt:10: hint: did you mean "extract"?']),
    # The hint quotes the value alone, not the elements after it on its line.
    ("value without quotes before more of its line",
     ['installer name out.exe extract "C:\\Program Files\\App\\"', 'file name "a.txt"'],
     ['slip.txt:1: Parametrs file name absent',
      'slip.txt:1: out. the command is unrecognized or invalid in the current block',
      'slip.txt:1: hint: a value goes in double quotes: "out.exe"',
      'slip.txt:1: Required element name absent']),
    ("value with blanks without quotes",
     ['installer name "out.exe" extract C:\\Program Files\\App\\', 'file name "a.txt"'],
     ['slip.txt:1: C: the command is unrecognized or invalid in the current block',
      'slip.txt:1: hint: a value goes in double quotes: "C:\\Program Files\\App\\"']),
    # Its block word misspelt, a right word stands outside its block: no "did you mean" it.
    ("misspelt block word, then its element",
     ['<instaler>', '<name>', '"out.exe"', '</name>', '</instaler>',
      '<file>', '<name>', '"a.txt"', '</name>', '</file>'],
     ['slip.txt:1: instaler the command is unrecognized or invalid in the current block',
      'slip.txt:1: hint: did you mean "installer"?',
      'slip.txt:2: name the command is unrecognized or invalid in the current block',
      'slip.txt: Required element installer absent',
      'slip.txt: Required element name absent']),
    ("version of five numbers",
     ['installer name "out.exe"', 'product version "2.1.0.5.6"', 'file name "a.txt"'],
     ['slip.txt:2: Error format  2.1.0.5.6', 'slip.txt:2: hint: ' + VERSION_SHAPE]),
    ("version with a letter",
     ['installer name "out.exe"', 'product version "v2.1"', 'file name "a.txt"'],
     ['slip.txt:2: Error format  v2.1', 'slip.txt:2: hint: ' + VERSION_SHAPE]),
    ("version number too large",
     ['installer name "out.exe"', 'product version "1.70000"', 'file name "a.txt"'],
     ['slip.txt:2: Error format  1.70000', 'slip.txt:2: hint: ' + VERSION_SHAPE]),
]

# A build's faults and what they say, on standard error: (what, the FILE's
# lines, folders made first, the lines said, the exit status).
BUILD_FAULTS = [
    ("a folder where the package goes",
     ['installer name "out.exe"', 'file name "a.txt"'], ["out.exe"],
     ['slip.txt:1: File not create  out.exe (a folder, a device or a pipe is there)',
      'slip.txt:1: hint: -o DIR writes the package into the folder DIR instead',
      'slip.txt: not built'], 1),
    ("a missing source written with back slashes",
     ['installer name "out.exe"', 'file name "sub\\gone.txt"'], ["sub"],
     ['slip.txt:2: No such file or directory sub\\gone.txt', 'slip.txt: not built'], 1),
    ("sources for one target written with back slashes",
     ['installer name "out.exe"', 'file name "d1\\*.txt"', 'file name "d2\\"'],
     ["d1/r.txt", "d2/r.txt"],
     ['slip.txt:3: Error with file d2\\r.txt', 'slip.txt:2: same target as d1\\r.txt',
      'slip.txt: not built'], 1),
    ("a version of fewer than four numbers",
     ['installer name "out.exe"', 'product version "2.1.0"', 'file name "a.txt"'], [],
     ['slip.txt:2: hint: version "2.1.0" fills from the right: the file version is 0.2.1.0'], 0),
]


def line_of(text, needle):
    return text.decode("latin-1").split("\n").index(needle) + 1


class FileModeTest(unittest.TestCase):
    def setUp(self):
        self.root = fresh(os.path.join(SCRATCH, "file_mode", self.id().rsplit(".", 1)[-1]))
        write(os.path.join(self.root, "a.txt"), b"alpha")

    def test_every_refused_source_is_named_at_its_line(self):
        os.makedirs(os.path.join(self.root, "folder", "empty"))
        write(os.path.join(self.root, "d1", "readme.txt"), b"1")
        write(os.path.join(self.root, "d2", "readme.txt"), b"2")
        text = saved("out.exe", "C:\\App\\", ("a1.txt", ""), ("a.txt", ""), ("folder", ""),
                     ("d1/readme.txt", ""), ("a2.txt", ""), ("none*.txt", ""),
                     ("d2/readme.txt", ""))
        write(os.path.join(self.root, "setup.txt"), text)
        at = {name: f"setup.txt:{line_of(text, chr(34) + name + chr(34))}: "
              for name in ("a1.txt", "folder", "a2.txt", "none*.txt", "d1/readme.txt",
                           "d2/readme.txt")}
        for builder in BUILDERS:
            with self.subTest(builder.name):
                code, out, err = builder.run("setup.txt", cwd=self.root)
                self.assertEqual((code, out), (1, ""), err)
                self.assertEqual(err.splitlines(), [
                    at["a1.txt"] + "No such file or directory a1.txt",
                    at["folder"] + "File not found  folder",  # a tree without files
                    at["a2.txt"] + "No such file or directory a2.txt",
                    at["none*.txt"] + "File not found  none*.txt",
                    # Two sources for one target: the second, then the first.
                    at["d2/readme.txt"] + "Error with file d2/readme.txt",
                    at["d1/readme.txt"] + "same target as d1/readme.txt",
                    "setup.txt: not built"])
                self.assertFalse(os.path.exists(os.path.join(self.root, "out.exe")))

    def test_each_slip_is_located_and_explained(self):
        for builder in BUILDERS:
            for name, lines, expected in SLIPS:
                with self.subTest(builder=builder.name, slip=name):
                    write(os.path.join(self.root, "slip.txt"), "\n".join(lines).encode() + b"\n")
                    code, out, err = builder.run("slip.txt", cwd=self.root)
                    self.assertEqual((code, out), (1, ""), err)
                    self.assertEqual(err.splitlines(), expected + ["slip.txt: not built"])
                    self.assertFalse(os.path.exists(os.path.join(self.root, "out.exe")))

    def test_each_build_fault_is_located_and_explained(self):
        for builder in BUILDERS:
            for name, lines, made, expected, status in BUILD_FAULTS:
                with self.subTest(builder=builder.name, fault=name):
                    for path in made:
                        if path.endswith(".txt"):
                            write(os.path.join(self.root, path), path.encode())
                        else:
                            os.makedirs(os.path.join(self.root, path), exist_ok=True)
                    write(os.path.join(self.root, "slip.txt"), "\n".join(lines).encode() + b"\n")
                    code, out, err = builder.run("slip.txt", cwd=self.root)
                    self.assertEqual(code, status, out)
                    self.assertEqual(err.splitlines(), expected)
                    package = os.path.join(self.root, "out.exe")
                    if status == 0:
                        os.remove(package)
                    elif "out.exe" not in made:
                        self.assertFalse(os.path.exists(package))
                    for path in made:
                        shutil.rmtree(os.path.join(self.root, path.split("/")[0]))

    def test_each_file_ends_with_its_summary(self):
        write(os.path.join(self.root, "src", "b.txt"), b"bravo" * 100)
        write(os.path.join(self.root, "one", "one.txt"),
              saved("one.exe", "C:\\App\\", ("../a.txt", ""), ("../src/b.txt", "")))
        write(os.path.join(self.root, "two.txt"), saved("two.exe", "C:\\App\\", ("a.txt", "")))
        bad = write(os.path.join(self.root, "bad.txt"), saved("bad.exe", "", ("gone.txt", "")))
        with open(bad, "rb") as f:
            gone = line_of(f.read(), '"gone.txt"')
        for builder in BUILDERS:
            with self.subTest(builder.name):
                one = builder.relative("one/one.txt")
                code, out, err = builder.run(one, "bad.txt", "two.txt", cwd=self.root)
                self.assertEqual(code, 1)
                sizes = [os.path.getsize(os.path.join(self.root, p))
                         for p in ("one/one.exe", "two.exe")]
                one_exe = builder.relative("one/one.exe")
                self.assertEqual(out, f"{one_exe}: 2 files, {sizes[0]} bytes\n"
                                      f"two.exe: 1 file, {sizes[1]} bytes\n")
                self.assertEqual(err, f"bad.txt:{gone}: No such file or directory gone.txt\n"
                                      "bad.txt: not built\n")
                self.assertEqual(builder.run("two.txt", cwd=self.root)[0], 0)

    def test_it_builds_what_open_and_build_build_in_the_files_folder(self):
        write(os.path.join(self.root, "desc", "src", "b.txt"), b"bravo")
        write(os.path.join(self.root, "desc", "setup.txt"),
              saved("out.exe", "C:\\App\\", ("src/b.txt", ""), ("../a.txt", "sub\\")))
        package = os.path.join(self.root, "desc", "out.exe")
        for builder in BUILDERS:
            with self.subTest(builder.name):
                code, _, err = builder.run(builder.relative("desc/setup.txt"), cwd=self.root)
                self.assertEqual((code, err), (0, ""))
                with open(package, "rb") as f:
                    scripted = f.read()
                os.remove(package)
                typed = subprocess.run(builder.command, input=b'open "setup.txt"\nbuild\n',
                                       cwd=os.path.join(self.root, "desc"), capture_output=True,
                                       timeout=300)
                self.assertIn(b"Build complete ", typed.stdout)
                with open(package, "rb") as f:
                    self.assertEqual(f.read(), scripted)

    def test_output_dir_takes_the_packages(self):
        write(os.path.join(self.root, "desc", "setup.txt"), saved("out.exe", "C:\\App\\",
                                                                  ("../a.txt", "")))
        write(os.path.join(self.root, "file"), b"not a folder")
        for builder in BUILDERS:
            with self.subTest(builder.name):
                target = fresh(os.path.join(self.root, "target-" + builder.name))
                desc = builder.relative("desc/setup.txt")
                for option in ("-o", "--output-dir"):
                    code, out, err = builder.run(option, "target-" + builder.name, desc,
                                                 cwd=self.root)
                    package = os.path.join(target, "out.exe")
                    self.assertEqual((code, err), (0, ""), out)
                    shown = builder.relative(f"target-{builder.name}/out.exe")
                    self.assertEqual(out, f"{shown}: 1 file, {os.path.getsize(package)} bytes\n")
                    self.assertFalse(os.path.exists(os.path.join(self.root, "desc", "out.exe")))
                    os.remove(package)
                # From elsewhere, and an absolute DIR: the same place.
                code, out, err = builder.run("-o", builder.to_native(target),
                                             builder.to_native(os.path.join(self.root, desc)),
                                             cwd=target)
                self.assertEqual((code, err), (0, ""), out)
                self.assertTrue(os.path.exists(os.path.join(target, "out.exe")))
                for missing, problem in [("nowhere", "no such folder"), ("file", "not a folder")]:
                    code, out, err = builder.run("-o", missing, desc, cwd=self.root)
                    self.assertEqual((code, out, err),
                                     (1, "", f"sfxbuild: {missing}: {problem}\n"))
                absolute = "C:\\Out\\abs.exe" if builder.wine else "/tmp/abs.exe"
                text = saved(absolute, "C:\\App\\", ("../a.txt", ""))
                write(os.path.join(self.root, "desc", "abs.txt"), text)
                abs_txt = builder.relative("desc/abs.txt")
                code, out, err = builder.run("-o", "target-" + builder.name, abs_txt, cwd=self.root)
                self.assertEqual((code, out), (1, ""))
                self.assertEqual(err, f'{abs_txt}:3: Package name "{absolute}" is absolute: '
                                      f'with --output-dir it must be relative\n'
                                      f'{abs_txt}: not built\n')
                self.assertFalse(os.path.exists(absolute))
                code, out, err = builder.run("-o", cwd=self.root)
                self.assertEqual((code, out), (2, ""))
                self.assertTrue(err.startswith("sfxbuild: -o wants a DIR\nUsage: sfxbuild"), err)

    def test_h_is_help(self):
        for builder in BUILDERS:
            with self.subTest(builder.name):
                self.assertEqual(builder.run("-h"), builder.run("--help"))
                code, out, _ = builder.run("-h")
                self.assertEqual(code, 0)
                self.assertIn("[-o DIR] FILE...", out)


def on_terminal(args, cwd):
    """Runs the Linux builder with standard error on a pseudo-terminal: its
    exit status, standard output and what reached the terminal."""
    master, slave = pty.openpty()
    process = subprocess.Popen([LINUX.command[0]] + args, cwd=cwd, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=slave)
    os.close(slave)
    seen = b""
    while True:
        ready, _, _ = select.select([master], [], [], 1)
        if ready:
            try:
                chunk = os.read(master, 4096)
            except OSError:  # the terminal's other side is closed
                break
            if not chunk:
                break
            seen += chunk
        elif process.poll() is not None:
            break
    out = process.stdout.read()
    process.stdout.close()
    process.wait(timeout=300)
    os.close(master)
    return process.returncode, out.decode(), seen.decode()


class ProgressLineTest(unittest.TestCase):
    """Big sparse sources take seconds to copy and to extract: long enough for the line."""

    def test_a_long_build_and_extract_show_one_line_on_a_terminal_only(self):
        root = fresh(os.path.join(SCRATCH, "file_mode", "progress"))
        with open(os.path.join(root, "big.bin"), "wb") as f:
            f.truncate(3 << 30)
        write(os.path.join(root, "big.txt"), saved("big.exe", "", ("big.bin", "")))
        try:
            code, out, seen = on_terminal(["big.txt"], root)
            size = os.path.getsize(os.path.join(root, "big.exe"))
            self.assertEqual((code, out), (0, f"big.exe: 1 file, {size} bytes\n"), seen)
            self.assert_one_line_then_gone(seen, "of 3.0 GiB, 0 of 1 file, ")
            code, out, err = LINUX.run("big.txt", cwd=root)
            self.assertEqual((code, err), (0, ""))

            os.remove(os.path.join(root, "big.bin"))
            code, out, seen = on_terminal(["--extract", "big.exe", "x"], root)
            self.assertEqual((code, out), (0, "x/big.bin\n"), seen)
            self.assert_one_line_then_gone(seen, "of 3.0 GiB, 0 of 1 file, ")
            code, out, err = LINUX.run("--extract", "big.exe", "y", cwd=root)
            self.assertEqual((code, out, err), (0, "y/big.bin\n", ""))
        finally:
            fresh(root)

    def assert_one_line_then_gone(self, seen, middle):
        self.assertTrue(seen.startswith("\r"), repr(seen))
        drawn = seen.split("\r")[1:-2]
        self.assertTrue(drawn, repr(seen))
        for line in drawn:
            self.assertIn(middle, line)
            self.assertTrue(line.rstrip().endswith("/s"), line)
        # The last drawing is blanked out and the cursor is back at the start.
        self.assertEqual(seen.split("\r")[-2].strip(), "", repr(seen))
        self.assertTrue(seen.endswith("\r"))
        self.assertNotIn("\n", seen)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
