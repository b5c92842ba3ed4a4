"""Compressed packages, their blocks made by Python's lzma module, through the
real stub under Wine and the builder's inspection: the files come out whole
on any number of threads, and a package whose blocks or block table are
damaged is "Package damaged " from the stub, with no file written, and
"damaged" from --verify."""
import os
import shutil
import struct
import subprocess
import unittest

from support.package_writer import (STORED, Block, PackedFile, lzma_block, lzma_blocks,
                                    wine_path, write_package)
from support.preamble import SCRATCH, SFXBUILD_LINUX, STUB, WINE_RUN
from support.scratch import noise


def text(size, seed):
    words = [b"alpha", b"bravo", b"charlie", b"delta", b"echo", b"foxtrot", b"golf"]
    out, state, length = [], seed, 0
    while length < size:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        out.append(words[state % len(words)] + (b"\r\n" if state % 11 == 0 else b" "))
        length += len(out[-1])
    return b"".join(out)[:size]


def calls(size, seed):
    """Bytes with E8 calls to a few targets, as the x86 filter expects."""
    out = bytearray(noise(size, seed))
    for at in range(0, size - 5, 37):
        out[at] = 0xE8
        out[at + 1:at + 5] = (0x1000 + at % 4096 - at).to_bytes(4, "little", signed=True)
    return bytes(out)


class StubCompressedTest(unittest.TestCase):
    def setUp(self):
        self.root = os.path.join(SCRATCH, "stub_compressed", self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.root, ignore_errors=True)
        os.makedirs(self.root)
        self.package = os.path.join(self.root, "setup.exe")
        self.out = wine_path(os.path.join(self.root, "out")) + "\\"

    def sample(self):
        """Files across block borders; blocks with and without the x86
        filter, and one stored."""
        files = [PackedFile("text.txt", self.out, text(2500000, 1)),
                 PackedFile("empty.bin", self.out, b""),
                 PackedFile("code.exe", self.out, calls(1500000, 2)),
                 PackedFile("noise.bin", self.out, noise(300000, 3))]
        data = b"".join(f.data for f in files)
        blocks = lzma_blocks(data[:2000000], 500000)
        blocks += lzma_blocks(data[2000000:4000000], 700000, x86=True)
        blocks.append(Block(STORED, 0, data[4000000:], len(data) - 4000000))
        return files, blocks

    def run_stub(self):
        done = subprocess.run([WINE_RUN, self.package], cwd=self.root, capture_output=True,
                              timeout=300)
        return done.returncode, done.stdout.decode("latin-1").replace("\r\n", "\n")

    def inspect(self, *args):
        done = subprocess.run([SFXBUILD_LINUX, *args], capture_output=True, timeout=300)
        return done.returncode, done.stdout.decode("utf-8", "replace")

    def test_files_come_out_whole(self):
        # The earlier layout, its entries stored, still reads as the new one.
        for compression in ("lzma2-x86", "lzma2-x86-2"):
            with self.subTest(compression):
                shutil.rmtree(os.path.join(self.root, "out"), ignore_errors=True)
                self.files_come_out_whole(compression)

    def files_come_out_whole(self, compression):
        files, blocks = self.sample()
        write_package(STUB, self.package, files, check=True, blocks=blocks,
                      compression=compression)
        code, stdout = self.run_stub()
        self.assertEqual(code, 0, stdout)
        self.assertEqual(stdout, "".join(f"install {f.folder}{f.name} successfully.\n"
                                         for f in files))
        for f in files:
            with open(os.path.join(self.root, "out", f.name), "rb") as written:
                self.assertTrue(written.read() == f.data, f.name)
        self.assertEqual(self.inspect("--verify", self.package), (0, f"{self.package}: ok\n"))
        code, listing = self.inspect("--list", self.package)
        packed = sum(len(b.packed) for b in blocks)
        self.assertIn(f"compressed {compression}: {len(blocks)} blocks, {packed} bytes packed of "
                      f"4300000, {100 * packed / 4300000:.1f}%\n", listing)
        self.assertEqual("entry table: " in listing, compression == "lzma2-x86-2", listing)
        for f in files:
            self.assertIn(f"  {f.folder}{f.name}\n", listing)
        extracted = os.path.join(self.root, "extracted")
        shutil.rmtree(extracted, ignore_errors=True)
        self.assertEqual(self.inspect("--extract", self.package, extracted)[0], 0)
        for f in files:
            with open(os.path.join(extracted, "Z", self.root.lstrip("/"), "out", f.name),
                      "rb") as written:
                self.assertTrue(written.read() == f.data, f.name)

    def test_damage_writes_nothing(self):
        def flipped(blocks):
            packed = bytearray(blocks[0].packed)
            packed[len(packed) // 2] ^= 0x10
            blocks[0].packed = bytes(packed)

        def shorter(blocks):
            blocks[0].unpacked += 1
            blocks[1].unpacked -= 1

        def longer(blocks):
            blocks[0].unpacked -= 1
            blocks[1].unpacked += 1

        def gap(blocks):
            blocks[2].offset = 8 + 24 * len(blocks) + sum(len(b.packed) for b in blocks[:2]) + 1

        def stored_grows(blocks):
            blocks[-1].packed_size = len(blocks[-1].packed) + 1

        def more(blocks):
            blocks.append(lzma_block(b"x"))

        def reserved(blocks):
            blocks[0].reserved = b"\0\0\0\0\0\1"

        # A block whose stream ends short shows it after its last chunk: the
        # first file has started by then, and is removed.
        cases = [("a flipped bit in a block", flipped, "lzma2-x86", False),
                 ("a block that decodes short", shorter, "lzma2-x86", True),
                 ("a block that decodes long", longer, "lzma2-x86", False),
                 ("a gap between blocks", gap, "lzma2-x86", False),
                 ("a stored block that changes its size", stored_grows, "lzma2-x86", False),
                 ("more bytes than the files", more, "lzma2-x86", False),
                 ("a reserved byte", reserved, "lzma2-x86", False),
                 ("an unknown compression", lambda blocks: None, "lzma2-arm64", False)]
        # The packed entry table: a flipped bit in its stream, a record whose
        # unpacked size is not whole entries.
        def table_bit(area):
            return area[:30] + bytes([area[30] ^ 0x10]) + area[31:]

        def table_size(area):
            return area[:12] + struct.pack("<I", struct.unpack_from("<I", area, 12)[0] - 1) + \
                area[16:]

        cases = [(what, harm, compression, started, None)
                 for what, harm, compression, started in cases] + [
            ("a flipped bit in the entry table", lambda blocks: None, "lzma2-x86-2", False,
             table_bit),
            ("an entry table of half an entry", lambda blocks: None, "lzma2-x86-2", False,
             table_size)]
        for what, harm, compression, started, spoil in cases:
            with self.subTest(what):
                shutil.rmtree(os.path.join(self.root, "out"), ignore_errors=True)
                files, blocks = self.sample()
                harm(blocks)
                write_package(STUB, self.package, files, check=True, blocks=blocks,
                              compression=compression, spoil_entries=spoil)
                code, stdout = self.run_stub()
                line = f"install {self.out}text.txt " if started else ""
                self.assertEqual((code, stdout),
                                 (1, f"{line}Package damaged  {wine_path(self.package)}\n"))
                out = os.path.join(self.root, "out")
                self.assertEqual(os.listdir(out) if started else os.path.exists(out),
                                 [] if started else False)
                code, verdict = self.inspect("--verify", self.package)
                self.assertEqual(code, 1)
                self.assertTrue(verdict.startswith(f"{self.package}: damaged ("), verdict)


if __name__ == "__main__":
    unittest.main()
