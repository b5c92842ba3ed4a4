"""Files written whole or not at all: the stub under Wine and --extract replace
an earlier file only with a complete one, and a failure, Ctrl+C or a kill
leaves no truncated file under a final name and the earlier copy as it was."""
import os
import signal
import subprocess
import time
import unittest

from support.preamble import SCRATCH, SFXBUILD_LINUX, STUB, WINE_RUN
from support.package_writer import (PackedFile, lzma_blocks, seal_pe_checksum, wine_path,
                                    write_package)
from support.scratch import fresh, noise, wait_until

EARLIER = b"the earlier copy, whole\r\n"
OURS = "~sfx.tmp"  # the stub's folder for the file it writes, beside its final name
BIG = 1 << 30  # long enough to write for a signal to land while it is written
# Under Wine, Ctrl+C (SIGINT) ends a Windows program with STATUS_CONTROL_C_EXIT,
# 0xC000013A, and the status its last byte.
INTERRUPTED = 0x3A


class HugeFile(PackedFile):
    """A file of `size` zero bytes that write_package leaves to the hole at the end."""

    def __init__(self, name, folder, size):
        super().__init__(name, folder)
        self.huge = size

    def size(self):
        return self.huge


def huge_package(stub, path, files):
    """The package of `files`, the last a HugeFile: its bytes a hole of zeros."""
    write_package(stub, path, files)
    end = os.path.getsize(path)
    with open(path, "r+b") as f:
        f.truncate(end + files[-1].huge)
    seal_pe_checksum(path, end, end + files[-1].huge)


def size_of(path):
    try:
        return os.path.getsize(path)
    except OSError:
        return -1


class StubReplaceTest(unittest.TestCase):
    def setUp(self):
        self.root = fresh(os.path.join(SCRATCH, "install_replace", self.id().rsplit(".", 1)[-1]))
        self.out = os.path.join(self.root, "out")
        os.makedirs(self.out)
        self.folder = wine_path(self.out) + "\\"
        self.package = os.path.join(self.root, "setup.exe")

    def earlier(self, name, bits=""):
        path = os.path.join(self.out, name)
        with open(path, "wb") as f:
            f.write(EARLIER)
        if bits:
            subprocess.run([WINE_RUN, "cmd", "/c", "attrib", *bits.split(), wine_path(path)],
                           check=True, capture_output=True)
        return path

    def run_stub(self):
        done = subprocess.run([WINE_RUN, self.package], cwd=self.root, capture_output=True,
                              timeout=300)
        return done.returncode, done.stdout.decode("latin-1").replace("\r\n", "\n")

    def test_earlier_files_are_replaced_whatever_their_bits(self):
        cases = (("plain.txt", ""), ("ro.txt", "+r"), ("hidden.txt", "+h"),
                 ("system.txt", "+s +h +r"))
        for name, bits in cases:
            self.earlier(name, bits)
        files = [PackedFile(name, self.folder, b"new " + name.encode(), modified=1600000000 + i)
                 for i, (name, _) in enumerate(cases)]
        write_package(STUB, self.package, files)
        code, out = self.run_stub()
        self.assertEqual((code, out), (0, "".join(
            f"install {self.folder}{f.name} successfully.\n" for f in files)))
        self.assertEqual(sorted(os.listdir(self.out)), sorted(name for name, _ in cases))
        for f in files:
            with self.subTest(f.name):
                path = os.path.join(self.out, f.name)
                with open(path, "rb") as got:
                    self.assertEqual(got.read(), f.data)
                self.assertEqual(int(os.stat(path).st_mtime), f.modified)

    def test_files_that_hop_between_folders_leave_no_folder_of_ours(self):
        # As a compressed package's order has them: another folder at each file,
        # back to one written before, a deeper one, the installer's own.
        folders = ["a\\", "b\\", "a\\", "a\\deep\\", "", "b\\"]
        files = [PackedFile(f"f{i}.txt", self.folder + folder, b"file %d" % i)
                 for i, folder in enumerate(folders)]
        self.earlier("f4.txt", "+r")
        write_package(STUB, self.package, files)
        code, out = self.run_stub()
        self.assertEqual((code, out), (0, "".join(
            f"install {f.folder}{f.name} successfully.\n" for f in files)))
        found = {os.path.relpath(os.path.join(here, name), self.out)
                 for here, subs, names in os.walk(self.out) for name in names + subs}
        self.assertEqual(found, {"a", "b", "a/deep", "a/f0.txt", "b/f1.txt", "a/f2.txt",
                                 "a/deep/f3.txt", "f4.txt", "b/f5.txt"})
        for i, folder in enumerate(folders):
            with open(os.path.join(self.out, folder.replace("\\", "/"), f"f{i}.txt"), "rb") as f:
                self.assertEqual(f.read(), b"file %d" % i)

    def test_failure_after_the_first_file_leaves_the_earlier_copy_whole(self):
        # The second block does not decode: b.bin, which starts in the first,
        # is cut short there, c.bin never starts.
        a, b, c = noise(900, 1), noise(1500, 2), noise(500, 3)
        self.earlier("b.bin", "+r")
        earlier_time = os.stat(os.path.join(self.out, "b.bin")).st_mtime
        blocks = lzma_blocks(a + b + c, 1000)
        packed = bytearray(blocks[1].packed)
        packed[0] = 0x03
        blocks[1].packed = bytes(packed)
        files = [PackedFile("a.bin", self.folder, a), PackedFile("b.bin", self.folder, b),
                 PackedFile("c.bin", self.folder, c)]
        write_package(STUB, self.package, files, blocks=blocks)
        code, out = self.run_stub()
        self.assertEqual(code, 1, out)
        self.assertTrue(out.startswith(f"install {self.folder}a.bin successfully.\n"
                                       f"install {self.folder}b.bin Package damaged "), out)
        self.assertEqual(sorted(os.listdir(self.out)), ["a.bin", "b.bin"])
        with open(os.path.join(self.out, "b.bin"), "rb") as got:
            self.assertEqual(got.read(), EARLIER)
        self.assertEqual(os.stat(os.path.join(self.out, "b.bin")).st_mtime, earlier_time)

    def start_huge(self, earlier):
        if earlier:
            self.earlier("huge.bin")
        return self.start_writing([PackedFile("small.txt", self.folder, b"first"),
                                   HugeFile("huge.bin", self.folder, BIG)], self.out)

    def start_writing(self, files, ours_in):
        """The stub run on the package of `files`, the last a HugeFile, until
        that file is half written in our folder in `ours_in`."""
        huge_package(STUB, self.package, files)
        stub = subprocess.Popen([WINE_RUN, self.package], cwd=self.root,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pending = os.path.join(ours_in, OURS, OURS)
        try:
            wait_until(lambda: size_of(pending) >= 1 << 20 or stub.poll() is not None, 120,
                       "the big file being written")
            self.assertIsNone(stub.poll(), "the stub ended before its big file was half written")
        except BaseException:
            stub.kill()
            stub.wait()
            raise
        return stub

    def assert_nothing_truncated(self, earlier):
        self.assertEqual(os.path.getsize(os.path.join(self.out, "small.txt")), 5)
        huge = os.path.join(self.out, "huge.bin")
        if earlier:
            with open(huge, "rb") as got:
                self.assertEqual(got.read(), EARLIER)
        else:
            self.assertFalse(os.path.exists(huge))

    def test_ctrl_c_removes_the_file_being_written(self):
        for earlier in (False, True):
            with self.subTest(earlier=earlier):
                fresh(self.out)
                stub = self.start_huge(earlier)
                stub.send_signal(signal.SIGINT)
                self.assertEqual(stub.wait(120), INTERRUPTED)
                self.assert_nothing_truncated(earlier)
                # Our folder goes with the file: nothing is left beside the files.
                self.assertEqual(sorted(os.listdir(self.out)),
                                 ["huge.bin", "small.txt"] if earlier else ["small.txt"])

    def test_killed_stub_leaves_its_file_only_under_its_own_name(self):
        for earlier in (False, True):
            with self.subTest(earlier=earlier):
                fresh(self.out)
                stub = self.start_huge(earlier)
                stub.kill()
                stub.wait(120)
                self.assert_nothing_truncated(earlier)
                # What a kill leaves is in our folder, under our name; the next
                # run writes over it and removes it.
                self.assertLessEqual(set(os.listdir(self.out)) - {"huge.bin", "small.txt"},
                                     {OURS})
                self.assertLessEqual(set(os.listdir(os.path.join(self.out, OURS))), {OURS})
        write_package(STUB, self.package, [PackedFile("small.txt", self.folder, b"again")])
        self.assertEqual(self.run_stub()[0], 0)
        self.assertNotIn(OURS, os.listdir(self.out))

    def folders_of_ours(self):
        return {os.path.relpath(here, self.out) for here, subs, _ in os.walk(self.out)
                if OURS in subs}

    def test_a_tree_lands_whole_where_its_folder_of_ours_is_taken(self):
        # Where the tree's folder of ours goes (the output folder, once b.txt
        # follows a.txt), the name is taken: by a file, and each file has our
        # folder in its own then; by a folder of the package.
        cases = (("a file of that name", ["a\\", "b\\", "a\\deep\\"], True),
                 ("a folder of the package", ["a\\", "b\\", OURS + "\\", "a\\"], False))
        for what, folders, taken in cases:
            with self.subTest(what):
                fresh(self.out)
                if taken:
                    self.earlier(OURS)
                files = [PackedFile(f"f{i}.txt", self.folder + folder, b"file %d" % i)
                         for i, folder in enumerate(folders)]
                write_package(STUB, self.package, files)
                code, out = self.run_stub()
                self.assertEqual((code, out), (0, "".join(
                    f"install {f.folder}{f.name} successfully.\n" for f in files)))
                for i, folder in enumerate(folders):
                    with open(os.path.join(self.out, folder.replace("\\", "/"), f"f{i}.txt"),
                              "rb") as f:
                        self.assertEqual(f.read(), b"file %d" % i)
                if taken:
                    with open(os.path.join(self.out, OURS), "rb") as f:
                        self.assertEqual(f.read(), EARLIER)
                    self.assertEqual(self.folders_of_ours(), set())
                else:
                    self.assertEqual(os.listdir(os.path.join(self.out, OURS)), ["f2.txt"])

    def test_a_tree_writes_through_one_folder_of_ours_that_ctrl_c_removes(self):
        # Another folder at each file, as a compressed package's order has
        # them: the files share one folder of ours, in the deepest folder that
        # holds them all, and the big one is written there, not in its own.
        folders = ["a\\", "b\\", "a\\deep\\"]
        small = [PackedFile(f"f{i}.txt", self.folder + folder, b"file %d" % i)
                 for i, folder in enumerate(folders)]
        huge = HugeFile("huge.bin", self.folder + "b\\deep\\", BIG)
        for how, code, left in ((signal.SIGINT, INTERRUPTED, set()),
                                (signal.SIGKILL, -signal.SIGKILL, {"."})):
            with self.subTest(how.name):
                fresh(self.out)
                stub = self.start_writing(small + [huge], self.out)
                stub.send_signal(how)
                self.assertEqual(stub.wait(120), code)
                self.assertEqual(self.folders_of_ours(), left)
                self.assertFalse(os.path.exists(os.path.join(self.out, "b", "deep", "huge.bin")))
                for i, folder in enumerate(folders):
                    with open(os.path.join(self.out, folder.replace("\\", "/"), f"f{i}.txt"),
                              "rb") as f:
                        self.assertEqual(f.read(), b"file %d" % i)
        # The next run of the tree writes over what the kill left and removes it.
        write_package(STUB, self.package, small)
        self.assertEqual(self.run_stub()[0], 0)
        self.assertEqual(self.folders_of_ours(), set())


class ExtractReplaceTest(unittest.TestCase):
    """--extract on Linux: SIGINT and SIGTERM while a file is written."""

    def setUp(self):
        self.root = fresh(os.path.join(SCRATCH, "install_replace", self.id().rsplit(".", 1)[-1]))
        self.package = os.path.join(self.root, "setup.exe")
        self.out = os.path.join(self.root, "out")
        self.app = os.path.join(self.out, "C", "app")
        huge_package(STUB, self.package, [PackedFile("small.txt", "C:\\app\\", b"first"),
                                          HugeFile("huge.bin", "C:\\app\\", BIG)])

    def test_signals_leave_no_truncated_file(self):
        for how in (signal.SIGINT, signal.SIGTERM):
            for earlier in (False, True):
                with self.subTest(signal=how.name, earlier=earlier):
                    fresh(self.out)
                    huge = os.path.join(self.app, "huge.bin")
                    if earlier:
                        os.makedirs(self.app)
                        with open(huge, "wb") as f:
                            f.write(EARLIER)
                    extract = subprocess.Popen([SFXBUILD_LINUX, "--extract", self.package,
                                                self.out], stdout=subprocess.PIPE,
                                               stderr=subprocess.DEVNULL)
                    # small.txt is printed once it is in place; the big file follows.
                    self.assertIn(b"small.txt", extract.stdout.readline())
                    time.sleep(0.05)
                    extract.send_signal(how)
                    extract.communicate(timeout=120)
                    self.assertEqual(extract.returncode, -how)
                    self.assertEqual(sorted(os.listdir(self.app)),
                                     ["huge.bin", "small.txt"] if earlier else ["small.txt"])
                    if earlier:
                        with open(huge, "rb") as got:
                            self.assertEqual(got.read(), EARLIER)


if __name__ == "__main__":
    unittest.main()
