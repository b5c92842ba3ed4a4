"""The progress display as a person sees it: the stub runs under Wine in a
tmux pane (a real console), and the test reads the pane."""
import itertools
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unicodedata
import unittest

from support.preamble import WINE_RUN, STUB
from support.package_writer import PackedFile, wine_path, write_package

CELL = "\u2588"
RED = "\x1b[31m"

SERVERS = itertools.count()


class StubDisplayTest(unittest.TestCase):
    def setUp(self):
        # A short folder, so that no line wraps in the 120-column pane.
        self.root = tempfile.mkdtemp(prefix="sfx")
        self.socket = None
        self.out = wine_path(os.path.join(self.root, "out")) + "\\"
        rng = random.Random(7)
        self.files = [PackedFile("big.bin", self.out, rng.randbytes(3 * 262144 + 5)),
                      PackedFile("small.bin", self.out, rng.randbytes(1000))]

    def tearDown(self):
        self.end_server()
        shutil.rmtree(self.root, ignore_errors=True)

    def end_server(self):
        if self.socket:
            subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)

    def screen(self, settings, width=120, **records):
        """Runs a package in a pane of `width` columns and 40 lines; the pane's
        text, with and without colours."""
        # A server of its own per pane: a second session beside a running one
        # sometimes found the server gone, and one being killed may still hold a name.
        self.end_server()
        self.socket = f"sfxkit-display-{os.getpid()}-{next(SERVERS)}"
        package = write_package(STUB, os.path.join(self.root, "setup.exe"), self.files, settings,
                                **records)
        command = f"cd '{self.root}' && '{WINE_RUN}' '{package}'; echo EXIT=$?; sleep 600"
        subprocess.run(["tmux", "-L", self.socket, "new-session", "-d", "-x", str(width), "-y",
                        "40", command], check=True)
        deadline = time.time() + 240
        while time.time() < deadline:
            plain = self.capture()
            if "EXIT=" in plain:
                return plain, self.capture("-e")
            time.sleep(0.5)
        self.fail("the stub did not finish:\n" + self.capture())

    def capture(self, *options):
        done = subprocess.run(["tmux", "-L", self.socket, "capture-pane", "-p", *options],
                              capture_output=True, check=True)
        return done.stdout.decode("utf-8", "replace")

    def test_percentage_is_rewritten_in_place(self):
        plain, coloured = self.screen([("interface/progress", "percent"),
                                       ("interface/color", "red")])
        self.assertIn(RED + "100%", coloured)
        lines = plain.splitlines()
        self.assertEqual(lines[:3], [f"install {self.out}big.bin 100% successfully.",
                                     f"install {self.out}small.bin 100% successfully.",
                                     "EXIT=0"])

    def test_bar_paints_fifty_cells_in_the_colour(self):
        plain, coloured = self.screen([("interface/progress", "bar"), ("interface/color", "red")])
        lines = plain.splitlines()
        self.assertEqual(lines[0], f"install {self.out}big.bin")
        self.assertEqual(lines[1], CELL * 50)
        self.assertEqual(lines[2], "successfully.")
        self.assertEqual(lines[3], f"install {self.out}small.bin " + CELL * 50)
        self.assertEqual(lines[4:6], ["successfully.", "EXIT=0"])
        bars = [line for line in coloured.splitlines() if CELL in line]
        for bar in bars:
            self.assertIn(RED + CELL * 50, re.sub(r"\x1b\[[0-9;]*m(?=\x1b)", "", bar))

    def test_names_show_right_whatever_the_console_code_page(self):
        names = ["café.txt", "naïve résumé.txt", "日本.txt"]
        self.files = [PackedFile(name.encode(), self.out, b"x") for name in names]
        plain, _ = self.screen([], code_page=65001, check=True)
        self.assertEqual(plain.splitlines()[:4],
                         [f"install {self.out}{name} successfully." for name in names] +
                         ["EXIT=0"])

    def test_each_line_holds_its_path_and_progress_on_80_columns(self):
        # A path too long for the line gives way in its middle; wide characters
        # take two cells, as the pane shows them.
        names = ["first.bin", "a-file-with-a-name-long-enough-to-wrap.bin", "日本.txt",
                 "日本" * 12 + ".txt", "last.bin"]
        self.files = [PackedFile(name.encode(), self.out, b"x" * 1000) for name in names]
        for mode, tail in [("bar", CELL * 50), ("percent", "100% successfully.")]:
            with self.subTest(mode):
                plain, _ = self.screen([("interface/progress", mode)], width=80, code_page=65001,
                                       check=True)
                lines = plain.rstrip("\n").splitlines()
                if mode == "bar":  # the first bar has a line of its own
                    self.assertEqual(lines[:2], [f"install {self.out}first.bin", CELL * 50])
                    del lines[:2]
                rows = [line for line in lines if line != "successfully."]
                self.assertEqual(len(rows), len(names) + 1 - (mode == "bar"), plain)
                self.assertEqual(rows[-1], "EXIT=0")
                for name, row in zip(names[mode == "bar":], rows):
                    self.assertTrue(row.startswith("install ") and row.endswith(" " + tail), row)
                    self.assertLess(cells(row), 80, row)
                    shown = row[len("install "):-len(tail) - 1]
                    if len(self.out) + cells(name) + len(tail) < 70:
                        self.assertEqual(shown, self.out + name)
                    else:
                        head, end = shown.split("...")
                        self.assertTrue((self.out + name).startswith(head), row)
                        self.assertTrue((self.out + name).endswith(end), row)
                subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)


def cells(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


if __name__ == "__main__":
    if shutil.which("tmux") is None:
        print("tmux missing: tools/bootstrap installs it")
        sys.exit(1)
    unittest.main(argv=[sys.argv[0], "-v"])
