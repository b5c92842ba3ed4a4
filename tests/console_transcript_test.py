"""The builder console as a user sees it: typed input, the exact output, and the
files before and after. Every case runs natively and under Wine."""
import os
import shutil
import subprocess
import sys
import unittest
from dataclasses import dataclass, field

from support.preamble import SCRATCH, WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32

PROGRAMS = {
    "linux": [SFXBUILD_LINUX],
    "win32": [WINE_RUN, SFXBUILD_WIN32],
}

UNRECOGNIZED = b" the command is unrecognized or invalid in the current block\n"
NOT_VALID = b" the command is not valid in the current block\n"
CORRECT = b"\nStructure current document correct\n"
NOT_CORRECT = b"\nStructure current document not correct\n"
NAME_ABSENT = b"Parametrs file name absent\n"
FILE_NAME_ABSENT = b'\nFor file name is missing "value"\n'
COMMENT_ABSENT = b"Text comment absent\n"


def el(name, value=None, *children):
    """The text form of one element: tag, value line, children, closing tag."""
    text = b"<" + name + b">\n"
    if value:
        text += b'"' + value + b'"\n'
    return text + b"".join(children) + b"</" + name + b">\n"


def note(text):
    return b"<!--" + (b'"' + text + b'"\n' if text else b"") + b"-->\n"


def view(*saved):
    return b"\n" + b"".join(saved) + b"\n"


@dataclass
class Run:
    typed: bytes
    printed: object  # bytes, or bytes by platform


@dataclass
class Case:
    name: str
    runs: list
    before: dict = field(default_factory=dict)
    after: dict = field(default_factory=dict)  # None: the file must not exist
    only: str = ""  # a platform whose file system behaves as the case needs


def one(name, typed, printed, before=None, after=None, only=""):
    return Case(name, [Run(typed, printed)], before or {}, after or {}, only)


DEMO_TYPED = (b'installer name "Demo" extract "Demo"\n'
              b'interface progress "bar" color "green"\n'
              b'product name "Demo" version "1.0" company "Example"\n'
              b'file name "readme.txt"\n'
              b'file name "demo.exe" extract\n'
              b"test\n"
              b'save "demo.txt"\n'
              b"exit\n")
DEMO_SAVED = (el(b"installer", None, el(b"name", b"Demo"), el(b"extract", b"Demo"),
                 el(b"interface", None, el(b"progress", b"bar"), el(b"color", b"green"))) +
              el(b"product", None, el(b"name", b"Demo"), el(b"version", b"1.0"),
                 el(b"company", b"Example")) +
              el(b"file", None, el(b"name", b"readme.txt")) +
              el(b"file", None, el(b"name", b"demo.exe"), el(b"extract")))

# A text form far beyond one file block: many files and one comment longer than
# the whole buffer.
LONG_FILES = 4000
LONG_NOTE = b"n" * 300000
LONG_TYPED = b"".join(b'file name "f%05d.txt" extract "C:\\dir\\"\n' % i for i in range(LONG_FILES))
LONG_SAVED = b"".join(
    el(b"file", None, el(b"name", b"f%05d.txt" % i), el(b"extract", b"C:\\dir\\"),
       *([note(LONG_NOTE)] if i == LONG_FILES - 1 else []))
    for i in range(LONG_FILES))

CONSOLE_INPUT = [
    one("blank lines yield no token", b"   \n\t \n\nview\nexit\n", view()),
    one("commands are case-sensitive", b"Exit\nEXIT\nexit\n",
        b"Exit" + UNRECOGNIZED + b"EXIT" + UNRECOGNIZED),
    one("a digit ends a word", b"exit12 view\nview\n", b"exit1" + UNRECOGNIZED + view()),
    one("a word swallows the quote after it", b'file name"a.txt" view\nview\n',
        FILE_NAME_ABSENT + b"a." + UNRECOGNIZED + view(el(b"file"))),
    one("a string runs over lines", b'comment "one\ntwo"\nview\n', view(note(b"one\ntwo"))),
    one("a vertical tab is no separator", b"\x0b view\nview\n", UNRECOGNIZED + view()),
    one("name as the first word", b'name "x"\nexit\n', b"name" + UNRECOGNIZED),
    one("the installer's name after the interface",
        b'installer interface progress "bar" name "A"\nview\n',
        view(el(b"installer", None, el(b"interface", None, el(b"progress", b"bar")),
                el(b"name", b"A")))),
    one("name follows the block of the previous word",
        b'product name "P" file name "F"\nview\n',
        view(el(b"product", None, el(b"name", b"P")), el(b"file", None, el(b"name", b"F")))),
    one("after a comment only top-level words",
        b'installer name "a" comment "c" extract "x"\nview\n',
        b"extract" + UNRECOGNIZED +
        view(el(b"installer", None, el(b"name", b"a"), note(b"c")))),
    one("no line end at the end of the input", b"view", view()),
    one("a typed NUL is passed over", b"installer\x00\nview\n", view(el(b"installer"))),
    one("typed text is taken from the console's code page", b'comment "\x81\x82"\nview\n',
        {"linux": view(note(b"\x81\x82")), "win32": view(note(b"\xfc\xe9"))}),
]

INTERPRETER = [
    one("worked example", DEMO_TYPED, CORRECT, after={"demo.txt": DEMO_SAVED}),
    one("worked example with a misspelt word",
        b'installer nme "Demo" extract "Demo"\ninterface progress "bar" color "green"\nview\n',
        b"nme" + UNRECOGNIZED + b"interface" + NOT_VALID + view(el(b"installer"))),
    one("installer alone", b"installer\nview\nexit\n", view(el(b"installer"))),
    one("a second value overwrites the first", b'product name "A" name "B"\nview\n',
        view(el(b"product", None, el(b"name", b"B")))),
    one("every file block is a new file", b'file name "a" extract "x"\nfile name "b"\nview\n',
        view(el(b"file", None, el(b"name", b"a"), el(b"extract", b"x")),
             el(b"file", None, el(b"name", b"b")))),
    one("a required string missing", b'installer name extract "x"\nview\n',
        NAME_ABSENT + view(el(b"installer", None, el(b"extract", b"x")))),
    one("an optional string missing before a command", b'file name "a" extract view\n',
        view(el(b"file", None, el(b"name", b"a"), el(b"extract")))),
    one("a wrong word ends the block and its line",
        b'installer name "a" nam "b" extract "c"\nextract "d"\nview\n',
        b'nam' + UNRECOGNIZED + b"extract" + NOT_VALID +
        view(el(b"installer", None, el(b"name", b"a")))),
    one("strings nobody claims", b'"alone"\nproduct name "a" "b" version "c" view\nview\n',
        b"version" + NOT_VALID + view(el(b"product", None, el(b"name", b"a")))),
    one("comment without text at the top level", b"comment view\nexit\n", COMMENT_ABSENT + view()),
    one("comment without text in a block", b"installer comment view\nview\n",
        COMMENT_ABSENT + view(el(b"installer"))),
    one("comments land in the current block",
        b'comment "top"\ninstaller comment "after"\ninstaller name "n" comment "in"\nview\n',
        view(note(b"top"), el(b"installer", None, el(b"name", b"n"), note(b"in")),
             note(b"after"))),
    one("progress straight after installer", b'installer progress "bar"\nview\n',
        b"progress" + UNRECOGNIZED + view(el(b"installer"))),
    one("an interface word in the installer but outside its interface",
        b'installer name "a" progress "bar"\nview\n',
        b"progress" + NOT_VALID + view(el(b"installer", None, el(b"name", b"a")))),
    one("exit inside a block", b'installer name "a" exit view\nview\n', b""),
    one("nested interface ends with its installer",
        b'installer interface color "red" extract "x" product\nview\n',
        view(el(b"installer", None, el(b"interface", None, el(b"color", b"red")),
                el(b"extract", b"x")), el(b"product"))),
]

END_OF_INPUT = [
    one("no input at all", b"", b""),
    one("inside a block", b'file name "a" extract', b""),
    one("inside a string", b'installer name "never closed\nview\n', NAME_ABSENT),
    one("while skipping a line", b"nme and the rest", b"nme" + UNRECOGNIZED),
    one("after a comment word in a block", b"installer comment", COMMENT_ABSENT),
    one("after save", b"save", b""),
    one("after open", b"open", b""),
]

DOCUMENT = [
    one("open followed by a command", b"open view\nexit\n", view()),
    one("save followed by a command", b"save view\nview\n", view(), after={"view": None}),
    one("open of a missing file", b'open "missing.txt"\nview\n',
        b"No such file or directory missing.txt\n" + view()),
    one("open of an empty file", b'open "empty.txt"\nview\n', view(), before={"empty.txt": b""}),
    one("open drops the rest of its line", b'open "a.txt" view\nview\n',
        view(el(b"file", None, el(b"name", b"x"))), before={"a.txt": el(b"file", None, el(b"name", b"x"))}),
    one("the same file opened twice",
        b'open "d.txt"\nopen "d.txt"\nview\n',
        view(el(b"installer", None, el(b"name", b"B")), el(b"file", None, el(b"name", b"f")),
             el(b"file", None, el(b"name", b"f"))),
        before={"d.txt": el(b"installer", None, el(b"name", b"B")) +
                el(b"file", None, el(b"name", b"f"))}),
    one("open adds to what is there",
        b'installer name "old" extract "keep"\nopen "d.txt"\nview\n',
        view(el(b"installer", None, el(b"name", b"new"), el(b"extract", b"keep"))),
        before={"d.txt": el(b"installer", None, el(b"name", b"new"))}),
    Case("save, then open in the next run", [
        Run(DEMO_TYPED, CORRECT),
        Run(b'open "demo.txt"\nsave "again.txt"\ntest\n', CORRECT),
    ], after={"demo.txt": DEMO_SAVED, "again.txt": DEMO_SAVED}),
    Case("a long save is opened whole", [
        Run(LONG_TYPED + b'comment "' + LONG_NOTE + b'"\nsave "long.txt"\n', b""),
        Run(b'open "long.txt"\nsave "again.txt"\n', b""),
    ], after={"long.txt": LONG_SAVED, "again.txt": LONG_SAVED}),
    one("angle brackets in an opened value", b'open "v.txt"\nview\n',
        view(el(b"file", None, el(b"name", b"a b c"))),
        before={"v.txt": el(b"file", None, el(b"name", b"a<b>c"))}),
    one("a closing tag in an opened value takes the quote with it", b'open "v.txt"\nview\n',
        b"x" + UNRECOGNIZED +
        view(el(b"file", None, el(b"name", b"a" + b" " * 12 + b"\n extract \n")),
             el(b"product")),
        before={"v.txt": el(b"file", None, el(b"name", b"a</b"), el(b"extract", b"x")) +
                el(b"product")}),
    one("an opened file with several comments is read to its end",
        b'open "c.txt"\nview\n',
        view(note(b"one"), note(b"two"), el(b"file", None, el(b"name", b"f"), note(b"three"))),
        before={"c.txt": note(b"one") + note(b"two") +
                el(b"file", None, el(b"name", b"f"), note(b"three"))}),
    one("a NUL ends an opened file", b'open "z.txt"\nview\n',
        view(el(b"file", None, el(b"name", b"f"))),
        before={"z.txt": el(b"file", None, el(b"name", b"f")) + b"\0" + el(b"product")}),
    one("an error line inside an opened file", b'open "e.txt"\nview\n',
        b"bad" + UNRECOGNIZED + view(el(b"file", None, el(b"name", b"f"))),
        before={"e.txt": b'bad "x" file\nfile name "f"\n'}),
    one("exit inside an opened file", b'open "e.txt"\nview\n', b"", before={"e.txt": b"exit\n"}),
    one("a file that opens itself", b'open "loop.txt"\nview\n',
        b"Opened files nest too deep loop.txt\n" + view(),
        before={"loop.txt": b'open "loop.txt"\n'}),
    one("view of an empty description", b"view\n", view()),
    one("save of an empty description", b'save "e.txt"\n', b"", after={"e.txt": b""}),
    one("save creates the last folder", b'file name "f"\nsave "sub/s.txt"\n', b"",
        after={"sub/s.txt": el(b"file", None, el(b"name", b"f"))}),
    one("save into a missing folder chain", b'save "no/such/s.txt"\nview\n',
        b"Not create directory no/such/s.txt\n" + view(), after={"no": None}),
    one("save onto a folder", b'save "sub"\nview\n', b"File not create  sub\n" + view(),
        before={"sub/keep": b"k"}),
    one("save onto a full disk", b'file name "f"\nsave "/dev/full"\nview\n',
        b"Error wtite in file: /dev/full\n" + view(el(b"file", None, el(b"name", b"f"))),
        only="linux"),
    one("open of a folder", b'open "sub"\nview\n',
        {"linux": b"Error reading file sub\n" + view(),
         "win32": b"File not opened  sub\n" + view()},
        before={"sub/keep": b"k"}),
    one("test with a colour outside the three", b'installer interface color "yellow"\ntest\n',
        b"Invalid variable value: color\n"),
    one("test without the installer's name", b'installer file name "f"\ntest\n',
        b"Required element name absent\n" + NOT_CORRECT),
    one("test with an empty required value", b'installer name "" file name "f"\ntest\n',
        b"Required value name absent\n" + NOT_CORRECT),
]

CASES = CONSOLE_INPUT + INTERPRETER + END_OF_INPUT + DOCUMENT


def prepare(folder, files):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, data in files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


class ConsoleTranscriptTest(unittest.TestCase):
    def check(self, platform):
        program = PROGRAMS[platform]
        # The first Windows program starts the wineserver, which keeps the pipes it
        # inherits open until it exits: let it inherit none of ours.
        subprocess.run(program, input=b"exit\n", stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        for number, case in enumerate(CASES):
            if case.only and case.only != platform:
                continue
            with self.subTest(case=case.name):
                folder = os.path.join(SCRATCH, "console-%s-%02d" % (platform, number))
                prepare(folder, case.before)
                for run in case.runs:
                    done = subprocess.run(program, input=run.typed, cwd=folder,
                                          capture_output=True, timeout=120)
                    self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
                    printed = done.stdout.replace(b"\r\n", b"\n")
                    expected = run.printed
                    if isinstance(expected, dict):
                        expected = expected[platform]
                    self.assertEqual(printed, expected)
                for name, data in case.after.items():
                    path = os.path.join(folder, name)
                    if data is None:
                        self.assertFalse(os.path.exists(path), name)
                        continue
                    with open(path, "rb") as f:
                        self.assertEqual(f.read(), data, name)

    def test_linux(self):
        self.check("linux")

    def test_win32_under_wine(self):
        self.check("win32")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
