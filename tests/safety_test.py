"""A build either completes or leaves nothing that runs: refusals come before
anything is written, a failed build leaves an earlier package and every source
as they were, and no temporary file stays behind, not even when the build is
killed. A build touches only its own package: another build's of the same
name, a device or a pipe at the name, and an earlier package's set-user-ID bit
stay out of it. Wildcards list the same files on both builders."""
import glob
import os
import shutil
import signal
import stat
import subprocess
import sys
import unittest

from support.preamble import SCRATCH, WINE_PREFIX, WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32
from support.package_reader import read_package
from support import scratch
from support.scratch import noise, wait_until, write

DONE = "Build complete "


class Builder:
    def __init__(self, name, command, sep):
        self.name, self.command, self.sep = name, command, sep

    def native(self, relative):
        return relative.replace("/", self.sep)

    def full(self, path):
        """An absolute path as this builder spells it (Wine's drive Z: is /)."""
        return path if self is LINUX else "Z:" + path.replace("/", "\\")

    def run(self, lines, cwd, env=None):
        script = "".join(line + "\n" for line in lines + ["exit"]).encode("utf-8")
        done = subprocess.run(self.command, input=script, cwd=cwd, capture_output=True,
                              timeout=300, env=env)
        if done.returncode < 0 and self is not LINUX:
            # Under a loaded machine Wine itself once died of SIGSEGV as the
            # program ended, after its output was complete; a Windows fault
            # would be an exception code, not a signal. Run it once more.
            done = subprocess.run(self.command, input=script, cwd=cwd, capture_output=True,
                                  timeout=300, env=env)
        return done.returncode, done.stdout.decode("latin-1").replace("\r\n", "\n")

    def start(self, lines, cwd):
        """The build running on its own; `finish` collects it."""
        script = "".join(line + "\n" for line in lines + ["exit"]).encode("utf-8")
        process = subprocess.Popen(self.command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, cwd=cwd)
        process.stdin.write(script)
        process.stdin.close()
        return process

    @staticmethod
    def finish(process):
        out = process.stdout.read()
        process.stdout.close()
        return process.wait(timeout=300), out.decode("latin-1").replace("\r\n", "\n")


LINUX = Builder("linux", [SFXBUILD_LINUX], "/")
WIN32 = Builder("win32", [WINE_RUN, SFXBUILD_WIN32], "\\")
BOTH = (LINUX, WIN32)


def fresh(*parts):
    return scratch.fresh(os.path.join(SCRATCH, "safety", *parts))


def snapshot(*folders):
    """Every file below `folders` (links as links, devices and pipes as their
    kind, never opened) with its bytes and permission bits."""
    found = {}
    for folder in folders:
        for root, dirs, files in os.walk(folder):
            for name in files + [d for d in dirs if os.path.islink(os.path.join(root, d))]:
                path = os.path.join(root, name)
                st = os.lstat(path)
                if stat.S_ISLNK(st.st_mode):
                    found[path] = ("link", os.readlink(path))
                elif not stat.S_ISREG(st.st_mode):
                    found[path] = ("node", stat.S_IFMT(st.st_mode), st.st_rdev)
                else:
                    with open(path, "rb") as f:
                        found[path] = ("file", f.read(), stat.S_IMODE(st.st_mode))
    return found


def file_state(path):
    """A file's bytes and permission bits."""
    with open(path, "rb") as f:
        return f.read(), stat.S_IMODE(os.stat(path).st_mode)


def sparse(path, size):
    """A file of `size` bytes that takes no room on the disk."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.truncate(size)
    return path


def pending_seen(process, folder, known, at_least=0):
    """True once `process` has a file of `at_least` bytes open in `folder`
    that is none of `known`, or such a file shows there under a new name: the
    package is being written."""
    def big(path):
        try:
            return os.stat(path).st_size >= at_least
        except OSError:
            return False
    if any(big(os.path.join(folder, name)) for name in set(os.listdir(folder)) - set(known)):
        return True
    fds = f"/proc/{process.pid}/fd"
    try:
        links = {fd: os.readlink(os.path.join(fds, fd)) for fd in os.listdir(fds)}
    except OSError:
        return False
    # An unnamed file shows as "FOLDER/#INODE (deleted)".
    return any(os.path.dirname(link) == folder and os.path.basename(link) not in known and
               big(os.path.join(fds, fd)) for fd, link in links.items())


def windows_temporary_files():
    """Files of the Windows builder's kind in the Wine prefix's temporary folders,
    where a build has nothing to leave."""
    return set(glob.glob(os.path.join(WINE_PREFIX, "drive_c", "users", "*", "Temp", "sfx*.tmp")) +
               glob.glob(os.path.join(WINE_PREFIX, "drive_c", "users", "*", "AppData", "Local",
                                      "Temp", "sfx*.tmp")))


def unnamed_files_here(folder):
    """Whether the file system of `folder` makes unnamed files (O_TMPFILE)."""
    try:
        os.close(os.open(folder, os.O_TMPFILE | os.O_RDWR, 0o600))
        return True
    except OSError:
        return False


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
            # Not replaced by a package: what is no regular file (or link to one).
            ("package name is a pipe", BOTH, "pipe",
             build_lines("myfifo", 'file name "a.txt"'), "File not create  myfifo"),
            ("package name is a link to a pipe", BOTH, "pipe",
             build_lines("fifolink.exe", 'file name "a.txt"'), "File not create  fifolink.exe"),
            ("package name is a device", BOTH, "device",
             build_lines("mynull", 'file name "a.txt"'), "File not create  mynull"),
            ("package name is a link to a folder", BOTH, "folder",
             build_lines("folderlink.exe", 'file name "a.txt"'),
             "File not create  folderlink.exe"),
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
                    if earlier == "pipe":
                        os.mkfifo(os.path.join(cwd, "myfifo"))
                        os.symlink("myfifo", os.path.join(cwd, "fifolink.exe"))
                    if earlier == "folder":
                        os.makedirs(os.path.join(cwd, "folder"))
                        os.symlink("folder", os.path.join(cwd, "folderlink.exe"))
                    if earlier == "device":
                        try:  # a character device of the kind of /dev/null
                            os.mknod(os.path.join(cwd, "mynull"), 0o666 | stat.S_IFCHR,
                                     os.makedev(1, 3))
                        except OSError as e:
                            self.skipTest("making a device node (mknod) needs root or "
                                          "CAP_MKNOD and a file system that has them: "
                                          + e.strerror)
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
                    message = "Error with file data/" + name
                    if "\\" in name and "*" not in element:  # named, a back slash separates
                        message = "No such file or directory data/" + name.replace("\\", "/")
                    self.assertRefusedUntouched(LINUX, cwd, lines, message)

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
                    # Wine shows Windows programs no link to a missing file:
                    # the Windows builder's first package goes there directly.
                    first = "pkg.exe" if builder is LINUX else builder.full(disk + "/pkg.exe")
                    self.good_package(builder, cwd, first)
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
                    if builder is WIN32 and target == "missing.exe":
                        # Wine shows Windows programs no link to a missing file
                        # (Windows does, and the builder follows it there): the
                        # package takes the name, and nothing is made on the way.
                        self.assertFalse(os.path.islink(os.path.join(cwd, "pkg.exe")))
                        self.assertEqual(os.listdir(os.path.join(cwd, "out")), [])
                        self.assertEqual(sorted(os.listdir(cwd)), ["a.txt", "out", "pkg.exe"])
                        continue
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

    def test_a_failed_build_leaves_another_builds_package(self):
        # B starts first and fails last, after A has built the same name.
        for builder in BOTH:
            with self.subTest(builder=builder.name):
                cwd = fresh("two_builds", builder.name)
                sparse(os.path.join(cwd, "big.bin"), 256 << 20)
                write(os.path.join(cwd, "late.txt"), b"read last")
                write(os.path.join(cwd, "first.txt"), b"the other build")
                known = ["big.bin", "late.txt", "first.txt"]
                failing = builder.start(build_lines(
                    "pkg.exe", 'file name "big.bin"', 'file name "late.txt"'), cwd)
                try:
                    wait_until(lambda: pending_seen(failing, cwd, known), 60, "B's package")
                    failing.send_signal(signal.SIGSTOP)
                    os.remove(os.path.join(cwd, "late.txt"))  # B fails when it gets there
                    code, out = builder.run(build_lines("pkg.exe", 'file name "first.txt"'), cwd)
                    self.assertIn(DONE, out)
                    with open(os.path.join(cwd, "pkg.exe"), "rb") as f:
                        finished = f.read()
                finally:
                    failing.send_signal(signal.SIGCONT)
                code, out = Builder.finish(failing)
                self.assertIn("No such file or directory late.txt\n", out)
                self.assertNotIn(DONE, out)
                self.assertEqual(code, 1)
                self.assertEqual(sorted(os.listdir(cwd)), ["big.bin", "first.txt", "pkg.exe"])
                with open(os.path.join(cwd, "pkg.exe"), "rb") as f:
                    self.assertEqual(f.read(), finished, "the other build's package")
                self.assertEqual([e.data for e in read_package(finished).entries],
                                 [b"the other build"])

    def test_set_user_id_bits_of_an_earlier_package_do_not_pass(self):
        # The earlier package is another user's, with set-user-ID (and more):
        # the new one, this user's, keeps its permissions without them.
        root = os.geteuid() == 0
        for builder in BOTH:
            for mode in (0o4755, 0o6755, 0o7755, 0o2750):
                with self.subTest(builder=builder.name, mode=oct(mode)):
                    cwd = fresh("setuid", builder.name, oct(mode))
                    self.good_package(builder, cwd)
                    package = os.path.join(cwd, "app.exe")
                    if root:
                        os.chown(package, 65534, 65534)
                    os.chmod(package, mode)
                    write(os.path.join(cwd, "b.txt"), b"beta")
                    code, out = builder.run(build_lines("app.exe", 'file name "b.txt"'), cwd)
                    self.assertIn(DONE, out)
                    st = os.stat(package)
                    self.assertEqual(stat.S_IMODE(st.st_mode) & 0o7000, 0, oct(st.st_mode))
                    self.assertEqual(st.st_uid, os.geteuid())
                    if builder is LINUX:
                        self.assertEqual(stat.S_IMODE(st.st_mode), mode & 0o777)
                    self.assertEqual(sorted(os.listdir(cwd)), ["app.exe", "b.txt", "first.txt"])
        if not root:
            self.skipTest("only root can give the earlier package to another user: "
                          "it stayed this user's")

    def test_a_killed_build_leaves_nothing(self):
        # Killed while it writes a large package: neither a temporary file nor
        # an empty package stays, and the earlier package is as it was.
        cases = [(LINUX, signal.SIGKILL), (LINUX, signal.SIGTERM), (LINUX, signal.SIGINT),
                 (LINUX, signal.SIGHUP), (WIN32, signal.SIGKILL), (WIN32, signal.SIGINT),
                 (WIN32, signal.SIGTERM)]
        for builder, how in cases:
            for earlier in (False, True):
                with self.subTest(builder=builder.name, signal=how.name, earlier=earlier):
                    cwd = fresh("killed", builder.name, how.name, str(earlier))
                    if builder is LINUX and how == signal.SIGKILL and \
                            not unnamed_files_here(cwd):
                        self.skipTest("this file system makes no unnamed files (O_TMPFILE): "
                                      "a named one, which only SIGKILL leaves behind")
                    if earlier:
                        self.good_package(builder, cwd, "pkg.exe")
                    sparse(os.path.join(cwd, "huge.bin"), 1 << 30)
                    names = sorted(os.listdir(cwd))
                    package = file_state(os.path.join(cwd, "pkg.exe")) if earlier else None
                    temporary = windows_temporary_files()
                    build = builder.start(build_lines("pkg.exe", 'file name "huge.bin"'), cwd)
                    try:  # once a MiB of the contents is in
                        wait_until(lambda: pending_seen(build, cwd, names, 1 << 20), 60,
                                   "the package being written")
                    finally:
                        build.send_signal(how)
                    code, out = Builder.finish(build)
                    # Under Wine, Ctrl+C (SIGINT) ends a Windows program with
                    # STATUS_CONTROL_C_EXIT, 0xC000013A, and the status its last byte.
                    ended = 0x3A if builder is WIN32 and how == signal.SIGINT else -how
                    self.assertEqual(code, ended, "killed part-way, not finished: " + out)
                    self.assertNotIn(DONE, out)
                    # Under Wine the server removes the file once it sees the end.
                    wait_until(lambda: sorted(os.listdir(cwd)) == names, 30,
                               "the temporary file to go: %s" % os.listdir(cwd))
                    if earlier:
                        self.assertEqual(file_state(os.path.join(cwd, "pkg.exe")), package)
                    # Nor anything in the temporary folders (other tests' files may come and go).
                    wait_until(lambda: not windows_temporary_files() - temporary, 30,
                               "the temporary folders' new files to go: %s"
                               % (windows_temporary_files() - temporary))

    def test_package_paths_of_250_to_259_characters(self):
        # Measured as given, not as the longer temporary name; nothing is left
        # beside the package, and 260 characters are refused before anything.
        for builder in BOTH:
            for length in (250, 255, 259, 260):
                with self.subTest(builder=builder.name, length=length):
                    cwd = fresh("long", builder.name, str(length))
                    write(os.path.join(cwd, "a.txt"), b"alpha")
                    # Two folder levels, as one may hold at most 255 bytes.
                    room = length - len(builder.full(cwd)) - len("/o/i/a.exe") + 2
                    outer = os.path.join(cwd, "o" * (room // 2))
                    folder = os.path.join(outer, "i" * (room - room // 2))
                    os.makedirs(folder)
                    name = builder.full(os.path.join(folder, "a.exe"))
                    self.assertEqual(len(name), length)
                    lines = build_lines(name, 'file name "a.txt"', 'product name "Long"')
                    if length == 260:
                        self.assertRefusedUntouched(builder, cwd, lines, "fname too length " + name)
                        continue
                    code, out = builder.run(lines, cwd)
                    self.assertEqual((code, out.endswith(DONE + "\n")), (0, True), out)
                    self.assertEqual(os.listdir(folder), ["a.exe"])
                    with open(os.path.join(folder, "a.exe"), "rb") as f:
                        self.assertEqual([e.data for e in read_package(f.read()).entries],
                                         [b"alpha"])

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
