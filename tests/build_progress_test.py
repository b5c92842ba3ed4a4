"""The builder's progress line on a terminal while it packs a compressed
package of one block: it shows within a second or so of the start, its bytes
and files grow together, and it is gone at the end."""
import os
import pty
import random
import re
import select
import subprocess
import time
import unittest

from support.preamble import SCRATCH, SFXBUILD_LINUX
from support.scratch import fresh, write

LINE = re.compile(r"\r([0-9.]+ (?:B|KiB|MiB)) of ([0-9.]+ MiB), (\d+) of (\d+) files, [^,\r]+/s"
                  r"(?:, packed ([0-9.]+ (?:B|KiB|MiB)))?")
UNITS = {"B": 1, "KiB": 1 << 10, "MiB": 1 << 20}


def size(text):
    value, unit = text.split()
    return float(value) * UNITS[unit]


def words(seed, n):
    """Text that packs slowly enough to take a few seconds at the strongest preset."""
    rng = random.Random(seed)
    vocabulary = [bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(2, 9)))
                  for _ in range(5000)]
    out = bytearray()
    while len(out) < n:
        out += b" ".join(rng.choices(vocabulary, k=12)) + b"\n"
    return bytes(out[:n])


class BuildProgressTest(unittest.TestCase):
    def test_one_block_shows_its_line_within_a_second(self):
        cwd = fresh(os.path.join(SCRATCH, "build_progress"))
        sizes = [3 << 20, 1000, 0, 5 << 20]
        for i, n in enumerate(sizes):
            write(os.path.join(cwd, "src", "%d.txt" % i), words(i, n))
        write(os.path.join(cwd, "pkg.txt"), b'installer name "pkg.exe" compression "lzma"\n'
              b'file name "src/*"\n')
        master, slave = pty.openpty()
        began = time.monotonic()
        builder = subprocess.Popen([SFXBUILD_LINUX, "pkg.txt"], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=slave, cwd=cwd)
        os.close(slave)
        shown = b""
        first = None
        while True:
            ready, _, _ = select.select([master], [], [], 120)
            self.assertTrue(ready, "the builder said nothing for two minutes")
            try:
                got = os.read(master, 4096)
            except OSError:  # the terminal's other side is closed
                break
            if not got:
                break
            if first is None and LINE.search(got.decode()):
                first = time.monotonic() - began
            shown += got
        self.assertEqual(builder.wait(timeout=60), 0)
        os.close(master)
        lines = LINE.findall(shown.decode())
        self.assertIsNotNone(first, shown)
        self.assertLess(first, 1.6, shown)
        self.assertGreaterEqual(len(lines), 3, shown)  # the build took seconds
        ends = [sum(sizes[:i + 1]) for i in range(len(sizes))]
        before = (0, 0, 0)
        for done, total, files, count, packed in lines:
            self.assertEqual((total, int(count)), ("8.0 MiB", len(sizes)))
            figures = (size(done), int(files), size(packed) if packed else 0)
            self.assertGreaterEqual(figures, before)
            # The files counted are those whose bytes are all taken in, to the
            # shown figure's tenth of a MiB.
            exact = sum(1 for end in ends if end <= figures[0] + (1 << 20) / 20)
            self.assertLessEqual(int(files), exact, (done, files))
            before = figures
        self.assertGreater(before[0], 0, shown)
        self.assertGreater(before[2], 0, shown)
        self.assertTrue(shown.rstrip(b" ").endswith(b"\r"), shown[-200:])  # no line left


if __name__ == "__main__":
    unittest.main()
