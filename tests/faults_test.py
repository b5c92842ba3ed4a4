"""Both programs under faults: full disks, sources that cannot be read, folders
that cannot be made, damaged packages, signed packages, long paths and junk
at the console. Each fault gets a clear message and nothing that claims
success; the builder goes on answering, the stub refuses before writing."""
import os
import shutil
import struct
import subprocess
import sys
import unittest

from support.preamble import (SCRATCH, WINE_PREFIX, WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32,
                              STUB)
from support.package_writer import PackedFile, wine_path, write_package
from support import scratch
from support.scratch import noise, tiny_disk, unmount_below, write

CORRECT = "Structure current document correct"
DONE = "Build complete "


def fresh(*parts):
    path = os.path.join(SCRATCH, "faults", *parts)
    unmount_below(path)
    return scratch.fresh(path)


class Builder:
    """One of the two builders, fed commands on standard input."""

    def __init__(self, name, command, to_native):
        self.name, self.command, self.to_native = name, command, to_native

    def path(self, local):
        return self.to_native(local)

    def run(self, script, cwd, timeout=300, limit=None):
        """Runs `script` (text or bytes); returns (exit code, output)."""
        data = script if isinstance(script, bytes) else script.encode("latin-1")
        def once():
            return subprocess.run(self.command, input=data, cwd=cwd, capture_output=True,
                                  timeout=timeout, preexec_fn=limit)

        done = once()
        if done.returncode < 0 and self is not LINUX:
            # Wine itself, on a loaded machine, has died of SIGSEGV as the
            # program ended; a Windows fault would be an exception code, not
            # a signal. Run it once more.
            done = once()
        return done.returncode, done.stdout.decode("latin-1").replace("\r\n", "\n")


LINUX = Builder("linux", [SFXBUILD_LINUX], lambda p: p)
WIN32 = Builder("win32", [WINE_RUN, SFXBUILD_WIN32],
                lambda p: "Z:" + p.replace("/", "\\"))
BUILDERS = (LINUX, WIN32)


def fifo(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    os.mkfifo(path)
    return path


class BuilderFaultsTest(unittest.TestCase):
    """Faults while building; after each the builder answers "test"."""

    def builders(self):
        return BUILDERS

    def assertRefused(self, builder, out, message):
        self.assertIn(message, out, builder.name)
        self.assertNotIn(DONE, out, builder.name)
        # The description stays as it was: "test" after the build still answers.
        self.assertTrue(out.rstrip("\n").endswith(CORRECT), builder.name + ": " + out[-300:])

    def build(self, builder, cwd, installer, sources, timeout=300, limit=None):
        lines = [f'installer name "{installer}"']
        lines += [f'file name "{builder.path(s)}"' for s in sources]
        return builder.run("\n".join(lines + ["build", "test", "exit", ""]), cwd, timeout, limit)

    def test_disk_full_while_building(self):
        # The free-space check counts the whole package where it goes, so a
        # package that does not fit is refused first. To fill the disk while
        # writing, the package name is a link into a small disk elsewhere.
        cases = (  # where it fills, disk size, through a link, files, bytes each, message
            ("the check", "16k", False, 1, 20000, "There is not enough space on the disk"),
            ("the stub", "4k", True, 1, 1, "Error wtite in file:"),
            ("the entries", "32k", True, 100, 0, "Error wtite in file:"),
            ("the contents", "64k", True, 20, 2900, "Error wtite in file:"),
        )
        for builder in self.builders():
            for where, disk, linked, count, size, message in cases:
                with self.subTest(builder.name, full_in=where):
                    cwd = fresh("disk_full", builder.name, where.split()[-1])
                    sources = [write(os.path.join(cwd, "src", f"{i:03d}.bin"), noise(size, i))
                               for i in range(count)]
                    mount = os.path.join(cwd, "full")
                    os.makedirs(mount)
                    if not tiny_disk(mount, disk):
                        self.skipTest("cannot mount a small disk here (RLIMIT_FSIZE test)")
                    target = os.path.join(mount, "pkg.exe")
                    if linked:
                        if builder is WIN32:  # Wine shows it no link to a missing file
                            write(target, b"")
                        os.symlink(target, os.path.join(cwd, "pkg.exe"))
                        target = os.path.join(cwd, "pkg.exe")
                    _, out = self.build(builder, cwd, builder.path(target), sources)
                    if linked:
                        message += " " + builder.path(target)
                    self.assertRefused(builder, out, message)

    def test_file_size_limit_while_building(self):
        # Without root a write past RLIMIT_FSIZE fails just as a full disk does.
        import resource
        import signal

        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 20, 1 << 20))

        cwd = fresh("fsize")
        source = write(os.path.join(cwd, "payload.bin"), noise(2 << 20, 2))
        _, out = self.build(LINUX, cwd, "pkg.exe", [source], limit=limit)
        self.assertRefused(LINUX, out, "Error wtite in file: pkg.exe")

    def test_sources_that_cannot_be_read(self):
        for builder in self.builders():
            cwd = fresh("unreadable", builder.name)
            folder = os.path.join(cwd, "folder.bin")
            os.makedirs(folder)
            cases = {"a folder named like a file": folder}
            if builder is LINUX:
                cases["a FIFO nobody writes to"] = fifo(os.path.join(cwd, "pipe.bin"))
                cases["a device without an end"] = "/dev/zero"
            for what, source in cases.items():
                with self.subTest(builder.name, source=what):
                    _, out = self.build(builder, cwd, "pkg.exe", [source], timeout=60)
                    self.assertRefused(builder, out, builder.path(source))

    def test_package_folder_that_cannot_be_made(self):
        for builder in self.builders():
            cwd = fresh("no_folder", builder.name)
            source = write(os.path.join(cwd, "a.txt"), b"a")
            write(os.path.join(cwd, "plain.file"), b"not a folder")
            os.makedirs(os.path.join(cwd, "taken.exe"))
            cases = {
                "two missing levels": os.path.join(cwd, "missing", "deeper", "pkg.exe"),
                "parent is a file": os.path.join(cwd, "plain.file", "pkg.exe"),
                "name is a folder": os.path.join(cwd, "taken.exe"),
            }
            for what, target in cases.items():
                with self.subTest(builder.name, package=what):
                    _, out = self.build(builder, cwd, builder.path(target), [source])
                    self.assertRefused(builder, out, builder.path(os.path.dirname(target)))

    def test_sparse_four_gibibyte_source_is_refused(self):
        for builder in self.builders():
            with self.subTest(builder.name):
                cwd = fresh("sparse", builder.name)
                huge = os.path.join(cwd, "huge.bin")
                with open(huge, "wb") as f:
                    f.truncate(4 << 30)
                _, out = self.build(builder, cwd, "pkg.exe", [huge], timeout=120)
                self.assertRefused(builder, out, builder.path(huge))
                self.assertFalse(os.path.exists(os.path.join(cwd, "pkg.exe")))


class LongPathsTest(unittest.TestCase):
    """Paths of 259, 260 and 300 characters wherever a path enters."""

    LENGTHS = (259, 260, 300)

    def long_path(self, builder, root, length, last):
        """A file path of exactly `length` characters as `builder` writes it,
        under `root`, in folder levels short enough for the file system."""
        sep = "\\" if builder is WIN32 else "/"
        room = length - len(builder.path(root)) - len(sep) - len(last)
        levels = []
        while room > 101:
            levels.append("d" * 100)
            room -= 101
        if room == 1:
            last = "x" + last
        elif room > 1:
            levels.append("d" * (room - 1))
        local = os.path.join(root, *levels, last)
        native = builder.path(local)
        self.assertEqual(len(native), length, native)
        return local, native

    def run_checked(self, builder, cwd, lines):
        code, out = builder.run("\n".join(lines + ["test", "exit", ""]), cwd, timeout=120)
        self.assertIn(code, (0, 1), f"{builder.name}: exit {code}: {out[-300:]}")
        self.assertRegex(out, r"Structure current document (not )?correct\n*$", builder.name)
        return out

    def test_every_path_place_refuses_or_handles_long_paths(self):
        for builder in BUILDERS:
            for length in self.LENGTHS:
                cwd = fresh("long", builder.name, str(length))
                source = write(os.path.join(cwd, "a.txt"), b"a")
                local, native = self.long_path(builder, cwd, length, "x.txt")
                write(local, b"long")
                _, saved = self.long_path(builder, cwd, length, "saved.txt")
                folder = "C:\\" + "e" * (length - 4) + "\\"
                plain = f'file name "{builder.path(source)}"'
                cases = {  # place: (commands, fits in a package)
                    "save and open": ([plain, 'installer name "p.exe"', f'save "{saved}"',
                                       f'open "{saved}"'], None),
                    "installer name": ([f'installer name "{native}"', plain, "build"], None),
                    "file name": (['installer name "p.exe"', f'file name "{native}"', "build"],
                                  length < 260),
                    "extract folder": (['installer name "p.exe"', plain + f' extract "{folder}"',
                                        "build"], length < 260),
                }
                for place, (lines, fits) in cases.items():
                    with self.subTest(builder.name, length=length, place=place):
                        out = self.run_checked(builder, cwd, lines)
                        if fits is not None:
                            self.assertEqual(DONE in out, fits, out[-300:])


class ConsoleJunkTest(unittest.TestCase):
    """Whatever arrives on standard input, the builder ends cleanly."""

    def test_junk_at_the_console(self):
        long_word = b"w" * (10 << 20)
        cases = {
            "binary junk": noise(1 << 20, 7),
            "NUL bytes": b"\0" * 4096 + b"\ninstaller\0name \"a\0b\"\n",
            "a 10 MB line": long_word + b"\n",
            "a 10 MB string": b'installer name "' + long_word + b'"\nview\n',
            "an unterminated string": b'installer name "never closed\nview\n',
            "a line without an end": b"installer name",
        }
        for builder in BUILDERS:
            for what, junk in cases.items():
                with self.subTest(builder.name, input=what):
                    code, out = builder.run(junk + b"\ntest\nexit\n", SCRATCH, timeout=240)
                    self.assertEqual(code, 0, f"{builder.name}: {out[-300:]}")


class StubFaultsTest(unittest.TestCase):
    """Damaged packages and full disks under Wine."""

    def setUp(self):
        self.root = fresh("stub", self.id().rsplit(".", 1)[-1])
        self.package = os.path.join(self.root, "setup.exe")
        self.target = os.path.join(self.root, "out")

    def run_stub(self, package=None, cwd=None):
        done = subprocess.run([WINE_RUN, package or self.package], cwd=cwd or self.root,
                              capture_output=True, timeout=300)
        return done.returncode, done.stdout.decode("latin-1").replace("\r\n", "\n")

    def files(self):
        folder = wine_path(self.target) + "\\"
        return [PackedFile("a.txt", folder, b"alpha"),
                PackedFile("empty.bin", folder, b""),
                PackedFile("big.bin", folder, noise(300000, 3))]

    def layout(self):
        """Region boundaries of the package written from self.files()."""
        write_package(STUB, self.package, self.files(),
                      [("interface/progress", "bar"), ("interface/color", "red")])
        with open(self.package, "rb") as f:
            raw = f.read()
        data, settings, entries = struct.unpack_from("<III", raw, 28)
        return raw, data, settings, entries

    def assertRefusedUntouched(self, code, out):
        self.assertEqual(code, 1, out)
        self.assertEqual(out, f"Error reading file {wine_path(self.package)}\n")
        self.assertFalse(os.path.exists(self.target))

    def test_package_cut_at_every_region_boundary(self):
        raw, data, settings, entries = self.layout()
        contents = data + settings + entries
        cuts = {
            "inside the header": 34,
            "before the settings": data,
            "inside a setting": data + 25,
            "before the entries": data + settings,
            "inside an entry": data + settings + 544 + 100,
            "before the contents": contents,
            "inside the first file": contents + 2,
            "inside the last file": len(raw) - 1000,
            "last byte missing": len(raw) - 1,
        }
        for what, size in cuts.items():
            with self.subTest(what):
                with open(self.package, "wb") as f:
                    f.write(raw[:size])
                code, out = self.run_stub()
                if size < 40:  # no header left: nothing to extract at all
                    self.assertFalse(os.path.exists(self.target), out)
                    continue
                self.assertRefusedUntouched(code, out)

    def test_header_fields_that_point_past_the_end(self):
        raw, data, settings, entries = self.layout()
        end = len(raw)
        cases = {
            "data offset": (0xFFFFFFF0, settings, entries),
            "data offset at the end": (end, settings, entries),
            "settings size": (data, 0xFFFFFFCE, entries),
            "entries size": (data, settings, 0xFFFFFDE0),
            "entries past the end": (data, settings, entries + 544),
        }
        for what, header in cases.items():
            with self.subTest(what):
                damaged = bytearray(raw)
                damaged[28:40] = struct.pack("<III", *header)
                with open(self.package, "wb") as f:
                    f.write(damaged)
                self.assertRefusedUntouched(*self.run_stub())
        with self.subTest("an entry size past the end"):
            damaged = bytearray(raw)
            struct.pack_into("<I", damaged, data + settings + 2 * 544 + 520, 0xFFFFFF00)
            with open(self.package, "wb") as f:
                f.write(damaged)
            self.assertRefusedUntouched(*self.run_stub())

    def small_disk(self, size):
        """A tmpfs of `size` at root/small, a folder of drive Z:, that is also
        the prefix's drive S:; skips the test where it cannot be mounted."""
        mount = os.path.join(self.root, "small")
        os.makedirs(mount)
        if not tiny_disk(mount, size):
            self.skipTest("cannot mount a small disk here")
        drive = os.path.join(WINE_PREFIX, "dosdevices", "s:")
        if os.path.lexists(drive):
            os.unlink(drive)
        os.symlink(mount, drive)
        self.addCleanup(os.unlink, drive)
        return mount

    def test_free_space_is_asked_of_the_volume_each_folder_lands_on(self):
        mount = self.small_disk("64k")
        inside = wine_path(mount) + "\\new\\deeper\\"  # missing levels inside the mount
        big = wine_path(self.root) + "\\big\\"
        no_room = "There is not enough space on  "
        unknown = "It is impossible to determine the amount of free disk space on  "
        cases = (  # what, the folder of each 40000-byte file, the message (None: it fits)
            ("a disk mounted inside drive Z:", (inside, inside), no_room + inside),
            ("a drive and its \\\\?\\ spelling", ("S:\\a\\", "\\\\?\\S:\\b\\"),
             no_room + "\\\\?\\S:\\b\\"),
            ("two drives, each with room", ("S:\\a\\", big, big), None),
            ("the mount and the drive around it", (inside, big), None),
            ("a drive that is missing", (big, "Q:\\nowhere\\"), unknown + "Q:\\nowhere\\"),
            ("a share that cannot be reached", ("\\\\nohost.invalid\\share\\x\\",),
             unknown + "\\\\nohost.invalid\\share\\x\\"),
        )
        for what, folders, message in cases:
            with self.subTest(what):
                files = [PackedFile(f"{i}.bin", folder, noise(40000, i))
                         for i, folder in enumerate(folders)]
                write_package(STUB, self.package, files)
                code, out = self.run_stub()
                if message:
                    self.assertEqual((code, out), (1, message + "\n"))
                    self.assertEqual(os.listdir(mount), [])
                    self.assertFalse(os.path.exists(os.path.join(self.root, "big")))
                else:
                    self.assertEqual((code, out), (0, "".join(
                        f"install {f.folder}{f.name} successfully.\n" for f in files)))
                for name in os.listdir(mount):
                    shutil.rmtree(os.path.join(mount, name))
                shutil.rmtree(os.path.join(self.root, "big"), ignore_errors=True)

    def test_files_of_a_tree_with_a_disk_mounted_inside_land_on_their_own_volumes(self):
        mount = self.small_disk("1m")
        tree = wine_path(self.root) + "\\"
        # As a compressed package's order has them, hopping between the tree's
        # folders, the disk mounted in it and the drive that disk also is.
        folders = ("a\\", "small\\in\\", "b\\", "small\\", "a\\deep\\", "S:\\x\\", "")
        files = [PackedFile(f"f{i}.bin", folder if ":" in folder else tree + folder,
                            noise(5000, i)) for i, folder in enumerate(folders)]
        write_package(STUB, self.package, files)
        code, out = self.run_stub()
        self.assertEqual((code, out), (0, "".join(
            f"install {f.folder}{f.name} successfully.\n" for f in files)))
        for f, folder in zip(files, folders):
            with self.subTest(f.folder):
                here = os.path.join(mount, "x") if ":" in folder else os.path.join(
                    self.root, folder.replace("\\", "/"))
                path = os.path.join(here, f.name)
                with open(path, "rb") as got:
                    self.assertEqual(got.read(), f.data)
                on_disk = folder.startswith("small") or ":" in folder
                self.assertEqual(os.stat(path).st_dev == os.stat(mount).st_dev, on_disk)
        left = [here for here, subs, names in os.walk(self.root) if "~sfx.tmp" in subs + names]
        self.assertEqual(left, [])

    def test_disk_full_while_extracting(self):
        mount = self.small_disk("64k")
        # The check counts bytes and the tmpfs hands out 4 KiB pages: the small
        # file's page leaves the big one a page short.
        folder = wine_path(mount) + "\\"
        files = [PackedFile("small.txt", folder, b"fits"),
                 PackedFile("big.bin", folder, noise(15 * 4096 + 1, 4)),
                 PackedFile("never.txt", folder, b"after")]
        write_package(STUB, self.package, files)
        code, out = self.run_stub()
        self.assertEqual((code, out), (1, f"install {folder}small.txt successfully.\n"
                                          f"install {folder}big.bin "
                                          f"Error wtite in file: {folder}big.bin\n"))
        self.assertEqual(os.listdir(mount), ["small.txt"])


class ExtractFaultsTest(unittest.TestCase):
    """--extract on a disk too small and on a write that fails anyway."""

    def setUp(self):
        self.root = fresh("extract", self.id().rsplit(".", 1)[-1])
        self.package = os.path.join(self.root, "setup.exe")
        write_package(STUB, self.package, [PackedFile("a.txt", "C:\\app\\", b"alpha"),
                                           PackedFile("big.bin", "C:\\app\\", noise(300000, 5)),
                                           PackedFile("never.txt", "C:\\app\\", b"after")])

    def extract(self, target, limit=None):
        done = subprocess.run([SFXBUILD_LINUX, "--extract", self.package, target],
                              capture_output=True, timeout=120, preexec_fn=limit)
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def test_too_small_a_disk_is_refused_before_writing(self):
        mount = os.path.join(self.root, "small")
        os.makedirs(mount)
        if not tiny_disk(mount, "256k"):
            self.skipTest("cannot mount a small disk here")
        target = os.path.join(mount, "out")
        self.assertEqual(self.extract(target),
                         (1, "", f"There is not enough space on  {target}/C/app/\n"))
        self.assertEqual(os.listdir(mount), [])

    def test_failed_write_leaves_no_partial_file(self):
        import resource
        import signal

        def limit():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (100000, 100000))

        target = os.path.join(self.root, "out")
        app = os.path.join(target, "C", "app")
        self.assertEqual(self.extract(target, limit),
                         (1, f"{app}/a.txt\n", f"Error wtite in file: {app}/big.bin\n"))
        self.assertEqual(os.listdir(app), ["a.txt"])


@unittest.skipUnless(shutil.which("osslsigncode") and shutil.which("openssl"),
                     "osslsigncode and openssl are needed")
class SignedPackageTest(unittest.TestCase):
    def test_signed_package_verifies_and_extracts(self):
        root = fresh("signed")
        target = os.path.join(root, "out")
        package = os.path.join(root, "setup.exe")
        source = write(os.path.join(root, "src", "a.txt"), b"signed contents")
        _, out = LINUX.run(f'installer name "setup.exe" extract "{wine_path(target)}\\"\n'
                           f'file name "{source}"\nbuild\nexit\n', root)
        self.assertIn(DONE, out)
        key, cert = os.path.join(root, "key.pem"), os.path.join(root, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                        "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=sfxkit test"],
                       check=True, capture_output=True)
        signed = os.path.join(root, "signed.exe")
        subprocess.run(["osslsigncode", "sign", "-certs", cert, "-key", key, "-n", "sfxkit test",
                        "-in", package, "-out", signed], check=True, capture_output=True)
        verified = subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", signed],
                                  capture_output=True)
        self.assertEqual(verified.returncode, 0, verified.stdout.decode("latin-1")[-500:])
        done = subprocess.run([WINE_RUN, signed], cwd=root, capture_output=True, timeout=120)
        out = done.stdout.decode("latin-1").replace("\r\n", "\n")
        self.assertEqual((done.returncode, out),
                         (0, f"install {wine_path(target)}\\a.txt successfully.\n"))
        with open(os.path.join(target, "a.txt"), "rb") as f:
            self.assertEqual(f.read(), b"signed contents")


def tearDownModule():
    unmount_below(os.path.join(SCRATCH, "faults"))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
