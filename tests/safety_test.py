"""A build either completes or leaves nothing that runs: refusals come before
anything is written, a failed build leaves an earlier package and every source
as they were, and no temporary file stays behind. Wildcards list the same files
on both builders."""
import os
import shutil
import subprocess
import sys
import unittest

from support.preamble import SCRATCH, WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32
from support.package_reader import read_package
from support import scratch
from support.scratch import noise, write

DONE = "Build complete "


class Builder:
    def __init__(self, name, command, sep):
        self.name, self.command, self.sep = name, command, sep

    def native(self, relative):
        return relative.replace("/", self.sep)

    def run(self, lines, cwd, env=None):
        script = "".join(line + "\n" for line in lines + ["exit"]).encode("utf-8")
        done = subprocess.run(self.command, input=script, cwd=cwd, capture_output=True,
                              timeout=300, env=env)
        return done.returncode, done.stdout.decode("latin-1").replace("\r\n", "\n")


LINUX = Builder("linux", [SFXBUILD_LINUX], "/")
WIN32 = Builder("win32", [WINE_RUN, SFXBUILD_WIN32], "\\")
BOTH = (LINUX, WIN32)


def fresh(*parts):
    return scratch.fresh(os.path.join(SCRATCH, "safety", *parts))


def snapshot(*folders):
    """Every file below `folders` (links as links) with its bytes."""
    found = {}
    for folder in folders:
        for root, dirs, files in os.walk(folder):
            for name in files + [d for d in dirs if os.path.islink(os.path.join(root, d))]:
                path = os.path.join(root, name)
                if os.path.islink(path):
                    found[path] = ("link", os.readlink(path))
                else:
                    with open(path, "rb") as f:
                        found[path] = ("file", f.read())
    return found


def tiny_disk(path, size):
    if os.geteuid() != 0:
        return False
    os.makedirs(path, exist_ok=True)
    return subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", path],
                          capture_output=True).returncode == 0


def build_lines(installer, *elements):
    return [f'installer name "{installer}"', *elements, "build"]


class SafetyTest(unittest.TestCase):
    def assertRefusedUntouched(self, builder, cwd, lines, message, also=()):
        """Runs a build that must fail with `message` and change no file."""
        message = message.encode("utf-8").decode("latin-1")  # as the output is read
        before = snapshot(cwd, *also)
        code, out = builder.run(lines, cwd)
        self.assertIn(message + "\n", out, builder.name)
        self.assertNotIn(DONE, out, builder.name)
        self.assertEqual(code, 1, builder.name)
        after = snapshot(cwd, *also)
        self.assertEqual(sorted(after), sorted(before), builder.name + ": files added or gone")
        self.assertEqual(after, before, builder.name + ": a file changed")

    def good_package(self, builder, cwd, installer="app.exe"):
        """Builds a first package that a later failed build must leave alone."""
        write(os.path.join(cwd, "first.txt"), b"first package")
        code, out = builder.run(build_lines(installer, 'file name "first.txt"'), cwd)
        self.assertIn(DONE, out, builder.name)

    def test_refusals_leave_every_file_as_it_was(self):
        n51 = "n" * 51
        cases = (  # what, builders, makes the earlier state, description lines, message
            ("package is its own source", BOTH, None,
             build_lines("app.exe", 'file name "app.exe"'), "Error with file app.exe"),
            ("own source through a link", (LINUX, WIN32), "link",
             build_lines("link.exe", 'file name "app.exe"'), "Error with file app.exe"),
            ("own source through a wildcard", BOTH, None,
             build_lines("app.exe", 'file name "*.exe"'), "Error with file app.exe"),
            ("package inside its listed folder", BOTH, "inside",
             build_lines("data/pkg.exe", 'file name "data/*"'), "Error with file data/pkg.exe"),
            ("bad version", BOTH, None,
             build_lines("app.exe", 'file name "a.txt"', 'product version "1.2.3.4.5"'),
             "Error format  1.2.3.4.5"),
            ("version number above 65535", BOTH, None,
             build_lines("app.exe", 'file name "a.txt"', 'product version "70000.1.1.1"'),
             "Error format  70000.1.1.1"),
            ("name longer than its room", BOTH, None,
             build_lines("app.exe", 'file name "a.txt"', f'product name "{n51}"'),
             "string too length  " + n51),
            ("company of 51 UTF-16 characters", (LINUX,), None,
             build_lines("app.exe", 'file name "a.txt"', 'product company "%s"' % ("é" * 51)),
             "string too length  " + "é" * 51),
        )
        for what, builders, earlier, lines, message in cases:
            for builder in builders:
                with self.subTest(what, builder=builder.name):
                    cwd = fresh("refused", builder.name, what.replace(" ", "_"))
                    write(os.path.join(cwd, "a.txt"), b"alpha")
                    if earlier == "inside":
                        self.good_package(builder, cwd, builder.native("data/pkg.exe"))
                    else:
                        self.good_package(builder, cwd)
                    if earlier == "link":
                        os.symlink("app.exe", os.path.join(cwd, "link.exe"))
                    lines = [builder.native(line) if "data/" in line else line for line in lines]
                    self.assertRefusedUntouched(builder, cwd, lines, builder.native(message))

    def test_names_windows_refuses(self):
        names = ("a\\b.txt", "c:d.txt", "q?.txt", "CON.txt", "aux .log", "dot.", "blank ",
                 "ctl\x01.txt")
        for name in names:
            with self.subTest(name=name):
                cwd = fresh("names", "%02d" % names.index(name))
                write(os.path.join(cwd, "data", name), b"x")
                write(os.path.join(cwd, "data", "ok.txt"), b"ok")
                for element in (f'file name "data/{name}"', 'file name "data/*"'):
                    lines = build_lines("pkg.exe", element)
                    self.assertRefusedUntouched(LINUX, cwd, lines, "Error with file data/" + name)

    def test_names_that_differ_only_in_case(self):
        cwd = fresh("case")
        write(os.path.join(cwd, "data", "Read.me"), b"upper")
        write(os.path.join(cwd, "data", "read.ME"), b"lower")
        write(os.path.join(cwd, "other", "read.me"), b"other")
        cases = (
            ([], 'file name "data/*"', "Error with file data/read.ME"),
            (['file name "data/Read.me" extract "C:\\X\\"'],
             'file name "other/read.me" extract "c:\\x\\"', "Error with file other/read.me"),
        )
        for before, element, message in cases:
            with self.subTest(element):
                lines = build_lines("pkg.exe", *before, element)
                self.assertRefusedUntouched(LINUX, cwd, lines, message)
        with self.subTest("the same name twice, or into two folders, is fine"):
            code, out = LINUX.run(build_lines(
                "pkg.exe", 'file name "data/Read.me"', 'file name "data/Read.me"',
                'file name "other/read.me" extract "C:\\Y\\"'), cwd)
            self.assertIn(DONE, out)
            os.remove(os.path.join(cwd, "pkg.exe"))

    def test_failure_while_writing_leaves_the_earlier_package(self):
        # The package's name is a link into a small disk that fills while the
        # contents go in: the earlier package there, and the link, stay.
        for builder in BOTH:
            with self.subTest(builder=builder.name):
                cwd = fresh("full", builder.name)
                disk = os.path.join(cwd, "disk")
                if not tiny_disk(disk, "64k"):
                    self.skipTest("cannot mount a small disk here")
                try:
                    os.symlink(os.path.join(disk, "pkg.exe"), os.path.join(cwd, "pkg.exe"))
                    self.good_package(builder, cwd, "pkg.exe")
                    self.assertTrue(os.path.islink(os.path.join(cwd, "pkg.exe")))
                    write(os.path.join(cwd, "big.bin"), noise(100000, 1))
                    lines = build_lines("pkg.exe", 'file name "big.bin"')
                    self.assertRefusedUntouched(builder, cwd, lines, "Error wtite in file: pkg.exe",
                                                also=[disk])
                finally:
                    subprocess.run(["umount", "-l", disk], capture_output=True)

    def test_free_space_need_counts_the_entries(self):
        # 600 empty files: their entries alone are larger than the disk.
        for builder in BOTH:
            with self.subTest(builder=builder.name):
                cwd = fresh("space", builder.name)
                disk = os.path.join(cwd, "disk")
                if not tiny_disk(disk, "256k"):
                    self.skipTest("cannot mount a small disk here")
                try:
                    for i in range(600):
                        write(os.path.join(cwd, "src", "%03d.txt" % i), b"")
                    lines = build_lines(builder.native("disk/pkg.exe"),
                                        f'file name "{builder.native("src/*")}"')
                    self.assertRefusedUntouched(builder, cwd, lines,
                                                "There is not enough space on the disk")
                finally:
                    subprocess.run(["umount", "-l", disk], capture_output=True)

    def test_package_name_that_is_a_link_is_written_where_it_points(self):
        for builder in BOTH:
            for target in ("earlier.exe", "missing.exe"):
                with self.subTest(builder=builder.name, target=target):
                    cwd = fresh("link", builder.name, target)
                    write(os.path.join(cwd, "a.txt"), b"alpha")
                    os.makedirs(os.path.join(cwd, "out"))
                    if target == "earlier.exe":
                        write(os.path.join(cwd, "out", target), b"an earlier file")
                        os.chmod(os.path.join(cwd, "out", target), 0o751)
                    os.symlink(os.path.join("out", target), os.path.join(cwd, "pkg.exe"))
                    # The version rewrite is what replaced the link before.
                    code, out = builder.run(build_lines(
                        "pkg.exe", 'file name "a.txt"', 'product name "Linked"'), cwd)
                    self.assertIn(DONE, out)
                    self.assertEqual(os.readlink(os.path.join(cwd, "pkg.exe")),
                                     os.path.join("out", target))
                    with open(os.path.join(cwd, "out", target), "rb") as f:
                        self.assertEqual([e.data for e in read_package(f.read()).entries],
                                         [b"alpha"])
                    self.assertEqual(sorted(os.listdir(os.path.join(cwd, "out"))), [target])
                    if builder is LINUX and target == "earlier.exe":  # an executable stays one
                        self.assertEqual(os.stat(os.path.join(cwd, "out", target)).st_mode & 0o777,
                                         0o751)
                    self.assertEqual(sorted(os.listdir(cwd)), ["a.txt", "out", "pkg.exe"])

    def test_times_windows_cannot_store(self):
        # Only tmpfs keeps such times; the stub would call the package damaged.
        # A second before 1601, its first second (file time 0), one after 30827.
        for seconds in (-11644473601, -11644473600, 910670515200):
            with self.subTest(seconds=seconds):
                cwd = scratch.fresh(os.path.join("/dev/shm", "sfx-safety-time"))
                try:
                    source = write(os.path.join(cwd, "old.txt"), b"x")
                    os.utime(source, (seconds, seconds))
                    for pattern in ("old.txt", "*.txt"):
                        lines = build_lines("pkg.exe", f'file name "{pattern}"')
                        self.assertRefusedUntouched(LINUX, cwd, lines,
                                                    "Error with file " + source.replace(cwd + "/", ""))
                finally:
                    shutil.rmtree(cwd, ignore_errors=True)

    def test_texts_are_measured_in_utf16_characters(self):
        cwd = fresh("utf16")
        write(os.path.join(cwd, "a.txt"), b"a")
        company = "é" * 26 + "\U0001F4E6" * 12  # 50 UTF-16 characters, 100 bytes
        code, out = LINUX.run(build_lines(
            "pkg.exe", 'file name "a.txt"', f'product company "{company}"'), cwd)
        self.assertIn(DONE, out)
        with open(os.path.join(cwd, "pkg.exe"), "rb") as f:
            self.assertIn(company.encode("utf-16-le") + b"\0\0", f.read())

    def test_package_path_is_bytes_whatever_the_locale(self):
        cwd = fresh("locale")
        write(os.path.join(cwd, "a.txt"), b"a")
        env = dict(os.environ, LC_ALL="C", LANG="C")
        code, out = LINUX.run(build_lines("paquet-é.exe", 'file name "a.txt"',
                                          'product name "Setup Tool"'), cwd, env)
        self.assertEqual((code, out.endswith(DONE + "\n")), (0, True), out)
        with open(os.path.join(cwd, "paquet-é.exe"), "rb") as f:
            self.assertIn("Setup Tool".encode("utf-16-le") + b"\0\0", f.read())

    def test_wildcards_list_the_same_files_on_both_builders(self):
        cwd = fresh("wildcards")
        names = ["a.txt", "B.TXT", "c.Txt", "noext", "data[1].bin", "data1.bin", "datax", "d",
                 "x.y.z", "e.txt.bak"]
        for name in names:
            write(os.path.join(cwd, "src", name), name.encode())
        os.makedirs(os.path.join(cwd, "src", "folder.txt"))
        expected = {
            "*.*": sorted(names),
            "*.TXT": ["B.TXT", "a.txt", "c.Txt"],
            "data[1]*": ["data[1].bin"],
            "?": ["d"],
        }
        patterns = list(expected)
        found = {}
        for builder in BOTH:
            lines = [f'file name "{builder.native("src/" + p)}" extract "C:\\{i}\\"'
                     for i, p in enumerate(patterns)]
            code, out = builder.run(build_lines(builder.name + ".exe", *lines), cwd)
            self.assertIn(DONE, out, builder.name + ": " + out)
            with open(os.path.join(cwd, builder.name + ".exe"), "rb") as f:
                entries = read_package(f.read()).entries
            found[builder.name] = {p: [e.name for e in entries if e.folder == f"C:\\{i}\\"]
                                   for i, p in enumerate(patterns)}
        for pattern in patterns:
            with self.subTest(pattern=pattern):
                self.assertEqual(found["linux"][pattern], expected[pattern], "sorted, as Windows")
                self.assertEqual(sorted(found["win32"][pattern]), expected[pattern])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
