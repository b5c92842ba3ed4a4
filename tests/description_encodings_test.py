"""Saved descriptions as editors save them, on both builders: UTF-8 with a
byte-order mark and UTF-16 (LE, BE) with one read as the text they hold, by
`open` and by `sfxbuild FILE`; UTF-16 cut in an odd byte refused; `save`
writing what it always wrote."""
import os
import subprocess
import sys
import unittest

from cli_test import BUILDERS, saved
from support.preamble import SCRATCH
from support.scratch import fresh, write

# A name outside ASCII, in the ANSI code page of Wine's builder too.
TEXT = saved("café.exe", "C:\\Café\\", ("é.txt", "")).decode("latin-1").replace("\n", "\r\n")

ENCODINGS = [
    ("UTF-8 with its mark", b"\xef\xbb\xbf" + TEXT.encode("utf-8")),
    ("UTF-16 LE", b"\xff\xfe" + TEXT.encode("utf-16-le")),
    ("UTF-16 BE", b"\xfe\xff" + TEXT.encode("utf-16-be")),
]


def typed(builder, lines, cwd):
    done = subprocess.run(builder.command, input="\n".join(lines).encode() + b"\n", cwd=cwd,
                          capture_output=True, timeout=300)
    return done.returncode, done.stdout.decode("latin-1").replace("\r\n", "\n")


class DescriptionEncodingTest(unittest.TestCase):
    def setUp(self):
        self.root = fresh(os.path.join(SCRATCH, "encodings", self.id().rsplit(".", 1)[-1]))
        write(os.path.join(self.root, "é.txt"), b"accent")
        write(os.path.join(self.root, "plain.txt"), TEXT.encode("utf-8"))
        self.package = os.path.join(self.root, "café.exe")

    def built(self, builder, *args):
        code, out, err = builder.run(*args, cwd=self.root)
        self.assertEqual((code, err), (0, ""), out)
        with open(self.package, "rb") as f:
            package = f.read()
        os.remove(self.package)
        return package

    def test_every_encoding_builds_and_opens_as_plain_utf8(self):
        for builder in BUILDERS:
            plain = self.built(builder, "plain.txt")
            typed(builder, ['open "plain.txt"', 'save "plain-saved.txt"'], self.root)
            with open(os.path.join(self.root, "plain-saved.txt"), "rb") as f:
                plain_saved = f.read()
            for what, data in ENCODINGS:
                with self.subTest(builder=builder.name, encoding=what):
                    write(os.path.join(self.root, "notepad.txt"), data)
                    self.assertEqual(self.built(builder, "notepad.txt"), plain)
                    code, out = typed(builder, ['open "notepad.txt"', "build",
                                                'save "saved.txt"'], self.root)
                    self.assertEqual(code, 0, out)
                    self.assertTrue(out.endswith("Build start \nBuild complete \n"), out)
                    with open(self.package, "rb") as f:
                        self.assertEqual(f.read(), plain)
                    os.remove(self.package)
                    # save writes what it writes of the same description read from UTF-8.
                    with open(os.path.join(self.root, "saved.txt"), "rb") as f:
                        self.assertEqual(f.read(), plain_saved)

    def test_utf16_cut_in_an_odd_byte_is_refused(self):
        for what, data in ENCODINGS[1:]:
            write(os.path.join(self.root, "cut.txt"), data + b"\x00"[:1])
            for builder in BUILDERS:
                with self.subTest(builder=builder.name, encoding=what):
                    code, out, err = builder.run("cut.txt", cwd=self.root)
                    self.assertEqual((code, out), (1, ""))
                    self.assertEqual(err, "cut.txt: UTF-16 text ends in an odd byte: cut.txt\n"
                                          "cut.txt: not built\n")
                    code, out = typed(builder, ['open "cut.txt"', "view"], self.root)
                    self.assertEqual(out, "UTF-16 text ends in an odd byte: cut.txt\n\n\n")
                    self.assertFalse(os.path.exists(self.package))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
