"""The documentation against the programs: every transcript that README.md or
the manual page marks "checked transcript, in DIR" is run, command by command,
in a copy of the clone's examples (their files dated as the transcripts show
them), starting in DIR, with sfxbuild on the PATH and as out/linux/sfxbuild,
and `wine` on the PATH running a package under the test run's Wine prefix;
each command's output (standard error merged) must be the one shown. And
README's tables stay tables: every row has its header's cells."""
import calendar
import os
import re
import shlex
import shutil
import subprocess
import sys
import unittest

from support.preamble import SCRATCH, SFXBUILD_LINUX, TOP, WINE_RUN
from support.scratch import fresh

README = os.path.join(TOP, "README.md")
MANUAL = os.path.join(TOP, "builder", "sfxbuild.1")
EXAMPLES_TIME = calendar.timegm((2026, 12, 22, 7, 34, 12))
MARKER = re.compile(r"checked transcript, in (\S+)")
ROFF_ESCAPES = ((r"\-", "-"), (r"\e", "\\"), (r"\(dq", '"'), (r"\&", ""))


def readme_transcripts(text):
    """(start folder, lines) of each marked fenced block of a Markdown text."""
    found, lines = [], text.splitlines()
    for i, line in enumerate(lines):
        marker = MARKER.search(line)
        if marker and line.startswith("<!--"):
            fence = lines[i + 1]
            end = lines.index(fence[:3], i + 2)
            found.append((marker.group(1), lines[i + 2:end]))
    return found


def manual_transcripts(text):
    """(start folder, lines) of each marked .nf block of a manual page, unescaped."""
    found, lines = [], text.splitlines()
    for i, line in enumerate(lines):
        marker = MARKER.search(line)
        if marker and line.startswith('.\\"'):
            end = lines.index(".fi", i)
            block = []
            for raw in lines[i + 2:end]:
                for escape, plain in ROFF_ESCAPES:
                    raw = raw.replace(escape, plain)
                block.append(raw)
            found.append((marker.group(1), block))
    return found


def commands(lines):
    """(command, the output lines shown after it) of a transcript."""
    steps = []
    for line in lines:
        if line.startswith("$ "):
            steps.append((line[2:], []))
        else:
            steps[-1][1].append(line)
    return steps


def sandbox(name):
    """A folder with a copy of the examples, dated, and the builder in out/linux/."""
    root = fresh(os.path.join(SCRATCH, "docs", name))
    shutil.copytree(os.path.join(TOP, "examples"), os.path.join(root, "examples"),
                    ignore=shutil.ignore_patterns("*.exe"))
    for folder, _, names in os.walk(os.path.join(root, "examples")):
        for n in names:
            os.utime(os.path.join(folder, n), (EXAMPLES_TIME, EXAMPLES_TIME))
    os.makedirs(os.path.join(root, "out", "linux"))
    os.symlink(SFXBUILD_LINUX, os.path.join(root, "out", "linux", "sfxbuild"))
    # `wine` as a reader types it; wine-run finds the real one on the PATH
    # it was started with, which must not lead back here.
    os.makedirs(os.path.join(root, "wine"))
    with open(os.path.join(root, "wine", "wine"), "w", encoding="utf-8") as f:
        f.write(f'#!/bin/sh\nPATH={shlex.quote(os.environ["PATH"])} exec '
                f'{shlex.quote(WINE_RUN)} "$@"\n')
    os.chmod(os.path.join(root, "wine", "wine"), 0o755)
    return root


def visible(lines):
    """Lines as a reader sees them: trailing blanks and final empty lines dropped."""
    lines = [line.rstrip() for line in lines]
    while lines and not lines[-1]:
        lines.pop()
    return lines


class DocsTest(unittest.TestCase):
    def check_transcripts(self, document, transcripts):
        self.assertTrue(transcripts, f"no checked transcript in {document}")
        for number, (start, lines) in enumerate(transcripts):
            root = sandbox(f"{os.path.basename(document)}-{number}")
            env = dict(os.environ, PATH=os.pathsep.join(
                [os.path.join(root, "out", "linux"), os.path.join(root, "wine"),
                 os.environ["PATH"]]))
            for command, shown in commands(lines):
                with self.subTest(document=document, command=command):
                    done = subprocess.run(["bash", "-c", command + " 2>&1"],
                                          cwd=os.path.join(root, start), env=env,
                                          stdout=subprocess.PIPE, timeout=120)
                    self.assertEqual(visible(done.stdout.decode().splitlines()),
                                     visible(shown))

    def test_readme_transcripts_are_real_runs(self):
        with open(README, encoding="utf-8") as f:
            self.check_transcripts(README, readme_transcripts(f.read()))

    def test_manual_transcripts_are_real_runs(self):
        with open(MANUAL, encoding="utf-8") as f:
            self.check_transcripts(MANUAL, manual_transcripts(f.read()))

    def test_readme_tables_rows_have_their_header_cells(self):
        with open(README, encoding="utf-8") as f:
            lines = f.read().splitlines()
        table = None
        for number, line in enumerate(lines, 1):
            if not line.startswith("|"):
                table = None
                continue
            # Cells split at bars outside `code`, where a bar is the text's own.
            cells = len(re.findall(r"\|", re.sub(r"`[^`]*`", "", line))) - 1
            if table is None:
                table = cells
            self.assertTrue(line.endswith("|"), f"README.md:{number} does not end its row")
            self.assertEqual(cells, table, f"README.md:{number} has {cells} cells, not {table}")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
