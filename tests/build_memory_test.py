"""Compressed builds within the memory the builder may use, on a stream of
three blocks: the same bytes from any number of threads (every builder) and
any order of the options, the same bytes under a limit that leaves room for
one block at a time, a smaller encoder that says so under a tighter one, and
a clear refusal, nothing written, where not even that fits."""
import os
import struct
import subprocess
import sys
import unittest

from support import block_contents
from support.package_reader import read_package
from support.preamble import SCRATCH, SFXBUILD_LINUX, SFXBUILD_WIN32, SFXBUILD_WIN64, WINE_RUN
from support.scratch import fresh, noise

MiB = 1 << 20
DESCRIPTION = b'installer name "pkg.exe"\nfile name "src\\*"\n'
# A first block of 64 MiB, then two of 68, the second cut where the sizes
# change; zeros pack fast, noise keeps each block its own.
SIZES = [66 * MiB, 66 * MiB, 68 * MiB]
SMALLER = "memory for a smaller encoder only"


def sources(root):
    os.makedirs(os.path.join(root, "src"))
    made = []
    for i, size in enumerate(SIZES):
        data = bytearray(size)
        for at in range(0, size, 9 * MiB):
            data[at:at + 4096] = noise(4096, i * 1000 + at)
        with open(os.path.join(root, "src", "%d.bin" % i), "wb") as f:
            f.write(data)
        made.append(bytes(data))
    with open(os.path.join(root, "setup.txt"), "wb") as f:
        f.write(DESCRIPTION)
    return made


def build(root, command, status=0):
    """The package's bytes (None when not built) and standard error of one build."""
    package = os.path.join(root, "pkg.exe")
    if os.path.exists(package):
        os.remove(package)
    done = subprocess.run(command, cwd=root, capture_output=True, timeout=600, text=True)
    if done.returncode != status:
        raise AssertionError("%s: exit %d\n%s" % (command, done.returncode, done.stderr))
    if status != 0:
        return None, done.stderr
    with open(package, "rb") as f:
        return f.read(), done.stderr


def linux(root, arguments, limit=None):
    """A build by the Linux builder, its address space limited to `limit` bytes."""
    before = ["prlimit", "--as=%d" % limit, "--"] if limit else []
    return build(root, before + [SFXBUILD_LINUX] + arguments)


class BuildMemoryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = fresh(os.path.join(SCRATCH, "build-memory"))
        cls.made = sources(cls.root)
        cls.package = os.path.join(cls.root, "pkg.exe")
        cls.unlimited, err = linux(cls.root, ["--compression", "lzma", "setup.txt"])
        assert err == "", err

    def linux(self, arguments, limit=None):
        return linux(self.root, arguments, limit)

    def test_the_stream_is_in_three_blocks(self):
        package = read_package(self.unlimited)
        self.assertEqual([e.data for e in package.entries], self.made)
        data_offset, settings_size, entries_size = struct.unpack_from("<3I", self.unlimited, 28)
        contents = data_offset + settings_size + entries_size
        self.assertEqual(len(block_contents.read_table(self.unlimited, contents)), 3)

    def test_any_threads_and_any_order_give_the_same_bytes(self):
        orders = [
            ["-j", "1", "--compression", "lzma", "setup.txt"],
            ["setup.txt", "--threads", "2", "--compression", "lzma"],
            ["--compression", "lzma", "setup.txt", "-j", "7"],
            ["setup.txt", "--compression", "lzma", "-j", "0"],
        ]
        for arguments in orders:
            with self.subTest(arguments=arguments):
                self.assertEqual(self.linux(arguments), (self.unlimited, ""))
        with self.subTest("one processor by affinity"):
            package, _ = build(self.root, ["taskset", "-c", "0", SFXBUILD_LINUX,
                                           "--compression", "lzma", "setup.txt"])
            self.assertEqual(package, self.unlimited)
        for name, builder, threads in [("32-bit", SFXBUILD_WIN32, "2"),
                                       ("64-bit", SFXBUILD_WIN64, "0")]:
            with self.subTest("the %s Windows builder, -j %s" % (name, threads)):
                package, _ = build(self.root, [WINE_RUN, builder, "--compression", "lzma",
                                               "-j", threads, "setup.txt"])
                self.assertEqual(package, self.unlimited)

    def test_under_an_address_space_limit(self):
        arguments = ["--compression", "lzma", "setup.txt"]
        # One slot: 136 MiB of buffers and an encoder of some 720 MiB.
        with self.subTest("room for one block at a time"):
            self.assertEqual(self.linux(arguments, 1300 * 10**6), (self.unlimited, ""))
        with self.subTest("a smaller encoder, the same under the same limit"):
            smaller, err = self.linux(arguments, 600 * 10**6)
            self.assertEqual(err.count("\n"), 1, err)
            self.assertIn("sfxbuild: pkg.exe: " + SMALLER + ": a 34 MiB dictionary", err)
            self.assertIn("the bytes differ from a build with more memory", err)
            self.assertNotEqual(smaller, self.unlimited)
            self.assertEqual([e.data for e in read_package(smaller).entries], self.made)
            self.assertEqual(self.linux(arguments, 600 * 10**6), (smaller, err))
            done = subprocess.run([SFXBUILD_LINUX, "--verify", self.package], capture_output=True)
            self.assertEqual(done.returncode, 0, done.stdout)
        with self.subTest("nothing fits"):
            with open(self.package, "wb") as f:
                f.write(b"an earlier package")
            done = subprocess.run(["prlimit", "--as=%d" % (180 * 10**6), "--", SFXBUILD_LINUX]
                                  + arguments, cwd=self.root, capture_output=True, text=True)
            self.assertEqual((done.returncode, done.stdout), (1, ""), done.stderr)
            self.assertEqual(done.stderr, "setup.txt:1: Not enough memory to compress  pkg.exe\n"
                                          "setup.txt: not built\n")
            with open(self.package, "rb") as f:
                self.assertEqual(f.read(), b"an earlier package")
            self.assertEqual(sorted(os.listdir(self.root)), ["pkg.exe", "setup.txt", "src"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
