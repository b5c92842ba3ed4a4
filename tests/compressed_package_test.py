"""Compressed packages as the Linux builder writes them, decoded by Python's
lzma module against their sources: the records, the block table, the check
and the PE checksum; and packages without the element exactly as before."""
import lzma
import os
import struct
import subprocess
import unittest

import pefile

from support import block_contents
from support.package_reader import read_package
from support.preamble import SCRATCH, SFXBUILD_LINUX, WINE_RUN
from support.scratch import fresh, noise, write
from support.xxh32 import xxh32

WINE_DLLS = "/usr/lib/i386-linux-gnu/wine/i386-windows"
TEXT = b"".join(b"line %d of a manual, with words that come back\n" % i for i in range(40000))


def run(lines, cwd, arguments=()):
    script = b"".join(line + b"\n" for line in lines + [b"build", b"exit"])
    done = subprocess.run([SFXBUILD_LINUX, *arguments], input=script, cwd=cwd,
                          capture_output=True, timeout=600)
    return done.returncode, done.stdout


def sources(cwd, kinds):
    """Writes the sources of each kind under cwd/src in order; their bytes."""
    made = []
    for i, kind in enumerate(kinds):
        if kind == "dll":
            name = sorted(os.listdir(WINE_DLLS))[i]
            with open(os.path.join(WINE_DLLS, name), "rb") as f:
                data = f.read()
        else:
            data = {"text": TEXT, "noise": noise(300000, i), "empty": b""}[kind]
        write(os.path.join(cwd, "src", "%02d.%s" % (i, kind)), data)
        made.append(data)
    return made


def checked(raw, package):
    """The check record's verdict over the data area as stored."""
    area = bytearray(raw[package.data_offset:len(raw) - len(package.trailing)])
    keys = [key for key, _ in package.settings]
    at = keys.index("package/check") * 50 + 30
    value = bytes(area[at:at + 20])
    area[at:at + 20] = bytes(20)
    return value.rstrip(b"\0") == b"xxh32:%08x" % xxh32(bytes(area))


def blocks_of(raw):
    data_offset, settings_size, entries_size = struct.unpack_from("<3I", raw, 28)
    return block_contents.read_table(raw, data_offset + settings_size + entries_size)


class CompressedPackageTest(unittest.TestCase):
    def test_packages_decode_to_their_sources(self):
        cases = [  # the sources' kinds, the methods of the blocks expected
            (["dll", "dll", "text", "empty", "noise"], None),
            (["noise"], [block_contents.STORED]),
            (["text", "empty"], [block_contents.LZMA2]),
            (["empty", "empty"], []),
        ]
        for kinds, methods in cases:
            with self.subTest(kinds=kinds):
                cwd = fresh(os.path.join(SCRATCH, "compressed", "decode"))
                made = sources(cwd, kinds)
                status, out = run([b'installer name "pkg.exe" compression "lzma"',
                                   b'file name "src/*"'], cwd)
                self.assertEqual(status, 0, out)
                with open(os.path.join(cwd, "pkg.exe"), "rb") as f:
                    raw = f.read()
                package = read_package(raw)
                self.assertEqual(package.settings[:2], [("package/compression", "lzma2-x86-2"),
                                                        ("package/check", package.settings[1][1])])
                # Like files side by side: the executables first, then by
                # extension (the kind here), then by name.
                names = sorted(("%02d.%s" % (i, kind) for i, kind in enumerate(kinds)),
                               key=lambda n: (not n.endswith(".dll"), n.split(".")[1], n))
                self.assertEqual([e.name for e in package.entries], names)
                made = [made[int(n[:2])] for n in names]
                self.assertEqual([e.data for e in package.entries], made)
                self.assertEqual([e.size for e in package.entries], [len(m) for m in made])
                self.assertEqual(package.trailing, b"")
                self.assertTrue(checked(raw, package))
                self.assertTrue(pefile.PE(data=raw).verify_checksum())
                verify = subprocess.run([SFXBUILD_LINUX, "--verify", "pkg.exe"], cwd=cwd,
                                        capture_output=True, timeout=600)
                self.assertEqual(verify.stdout, b"pkg.exe: ok\n", verify.stderr)
                blocks = blocks_of(raw)
                if methods is not None:
                    self.assertEqual([b.method for b in blocks], methods)

    def test_the_stub_installs_what_the_builder_packed(self):
        cwd = fresh(os.path.join(SCRATCH, "compressed", "stub"))
        made = sources(cwd, ["dll", "text", "empty", "noise"])
        status, out = run([b'installer name "pkg.exe" extract "out\\" compression "lzma"',
                           b'file name "src/*"'], cwd)
        self.assertEqual(status, 0, out)
        done = subprocess.run([WINE_RUN, "pkg.exe"], cwd=cwd, capture_output=True, timeout=600)
        self.assertEqual(done.returncode, 0, done.stdout)
        names = sorted(os.listdir(os.path.join(cwd, "src")))
        self.assertEqual(sorted(os.listdir(os.path.join(cwd, "out"))), names)
        for name, data in zip(names, made):
            with open(os.path.join(cwd, "out", name), "rb") as f:
                self.assertTrue(f.read() == data, name)

    def test_the_filter_is_tried_on_blocks_of_mostly_executables(self):
        # One block either way: with the DLLs most of it, it keeps the smaller
        # of its forms with and without the x86 filter (liblzma here packs as
        # the builder's does); with the text most of it, the filter is not tried.
        # Large executables, where the filter tends to win.
        paths = [os.path.join(WINE_DLLS, n) for n in os.listdir(WINE_DLLS) if n.endswith(".dll")]
        paths = sorted((p for p in paths if os.path.getsize(p) < 8 << 20),
                       key=lambda p: (-os.path.getsize(p), p))
        dlls, size = [], 0
        for path in paths:
            if size >= 4 << 20:
                break
            with open(path, "rb") as f:
                dlls.append(f.read())
            size += len(dlls[-1])
        for texts in (1, 4 * size // len(TEXT) + 1):
            with self.subTest(texts=texts):
                cwd = fresh(os.path.join(SCRATCH, "compressed", "filter"))
                for i, data in enumerate(dlls):
                    write(os.path.join(cwd, "src", "a%03d.dll" % i), data)
                write(os.path.join(cwd, "src", "b.txt"), TEXT * texts)
                status, out = run([b'installer name "pkg.exe" compression "lzma"',
                                   b'file name "src/*"'], cwd)
                self.assertEqual(status, 0, out)
                with open(os.path.join(cwd, "pkg.exe"), "rb") as f:
                    raw = f.read()
                self.assertEqual([e.data for e in read_package(raw).entries],
                                 dlls + [TEXT * texts])
                stream = b"".join(dlls) + TEXT * texts
                [block] = blocks_of(raw)
                self.assertEqual(block.unpacked_size, len(stream))
                # The literal context of a block of code, or of the others.
                context = {"lc": 1, "lp": 0, "pb": 0} if texts == 1 else {"lc": 4, "lp": 0, "pb": 0}
                lzma2 = {"id": lzma.FILTER_LZMA2, "preset": 9, "dict_size": len(stream),
                         "nice_len": 273, **context}
                plain = len(lzma.compress(stream, lzma.FORMAT_RAW, filters=[lzma2]))
                filtered = len(lzma.compress(stream, lzma.FORMAT_RAW,
                                             filters=[{"id": lzma.FILTER_X86}, lzma2]))
                if texts == 1 and filtered < plain:
                    self.assertEqual((block.method, block.packed_size),
                                     (block_contents.X86_LZMA2, filtered))
                else:
                    self.assertEqual((block.method, block.packed_size),
                                     (block_contents.LZMA2, plain))

    def test_without_the_element_a_package_is_as_before(self):
        cwd = fresh(os.path.join(SCRATCH, "compressed", "plain"))
        sources(cwd, ["text", "noise"])
        built = {}
        for name, lines, arguments in [
            ("absent", [], []),
            ("none", [b'installer compression "none"'], []),
            ("overridden", [b'installer compression "lzma"'], ["--compression", "none"]),
            ("lzma", [b'installer compression "lzma"'], []),
            ("told", [], ["--compression", "lzma"]),
        ]:
            description = [b'installer name "%s.exe"' % name.encode(), b'file name "src/*"']
            if arguments:  # FILE mode: the description saved first
                status, out = run(description + lines + [b'save "%s.txt"' % name.encode()], cwd)
                self.assertEqual(status, 0, out)
                os.remove(os.path.join(cwd, name + ".exe"))
                done = subprocess.run([SFXBUILD_LINUX, *arguments, name + ".txt"], cwd=cwd,
                                      capture_output=True, timeout=600)
                self.assertEqual(done.returncode, 0, done.stdout)
            else:
                status, out = run(description + lines, cwd)
                self.assertEqual(status, 0, out)
            with open(os.path.join(cwd, name + ".exe"), "rb") as f:
                built[name] = f.read()
        self.assertEqual(built["none"], built["absent"])
        self.assertEqual(built["overridden"], built["absent"])
        self.assertEqual(built["told"], built["lzma"])
        self.assertNotIn("package/compression", dict(read_package(built["absent"]).settings))
        self.assertLess(len(built["lzma"]), len(built["absent"]))

    def test_an_unknown_value_is_refused_by_the_checks(self):
        cwd = fresh(os.path.join(SCRATCH, "compressed", "unknown"))
        sources(cwd, ["text"])
        status, out = run([b'installer name "pkg.exe" compression "zip"', b'file name "src/*"'],
                          cwd)
        self.assertIn(b"Invalid variable value: compression\n", out)
        self.assertFalse(os.path.exists(os.path.join(cwd, "pkg.exe")))


if __name__ == "__main__":
    unittest.main()
