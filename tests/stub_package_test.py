"""Packages that check themselves and carry names in UTF-8 or none, extracted by
the real stub under Wine: damage found before anything is written, names on
disk exactly as built, crafted entries, and runs over earlier files."""
import os
import shutil
import stat
import struct
import subprocess
import sys
import unittest

from support.preamble import SCRATCH, WINE_RUN, WINE_PREFIX, STUB, SFXBUILD_LINUX
from support.package_writer import PackedFile, wine_path, write_package
from support.scratch import noise, tiny_disk, unmount_below

SETTING, ENTRY = 50, 544
EARLIEST, LATEST = -11644473600, 910670515199  # 1601-01-01 and 30827-12-31 23:59:59


class StubPackageTest(unittest.TestCase):
    def setUp(self):
        self.root = os.path.join(SCRATCH, "stub_package", self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.root, ignore_errors=True)
        os.makedirs(self.root)
        self.package = os.path.join(self.root, "setup.exe")
        self.out = os.path.join(self.root, "out")
        self.folder = wine_path(self.out) + "\\"

    def tearDown(self):
        for here, _, names in os.walk(self.root):
            for name in names:
                os.chmod(os.path.join(here, name), 0o644)

    def run_stub(self, encoding="latin-1"):
        done = subprocess.run([WINE_RUN, self.package], cwd=self.root, capture_output=True,
                              timeout=300)
        return done.returncode, done.stdout.decode(encoding).replace("\r\n", "\n")

    def assertRefused(self, message, what=""):
        code, out = self.run_stub()
        self.assertEqual((code, out), (1, f"{message} {wine_path(self.package)}\n"), what)
        self.assertFalse(os.path.exists(self.out), what)

    def test_damage_is_found_before_anything_is_written(self):
        files = [PackedFile("a.txt", self.folder, b"hello"),
                 PackedFile("b.bin", self.folder, noise(300000, 9))]
        write_package(STUB, self.package, files, [("interface/progress", "percent")],
                      check=True)
        with open(self.package, "rb") as f:
            sound = f.read()
        data = int.from_bytes(sound[28:32], "little")
        entries = data + 2 * SETTING
        contents = entries + 2 * ENTRY
        check = data + SETTING + 30
        self.assertEqual(sound[check - 30:check - 17], b"package/check")
        cases = {
            "a bit in the settings": (data + 31, 0x01),
            "a bit in an entry's name": (entries, 0x02),
            "a bit in an entry's time": (entries + 529, 0x10),
            "the first content byte": (contents, 0x01),
            "the last content byte": (len(sound) - 1, 0x80),
            "a digit of the check": (check + 13, 0x01),
            "a check that is no check": (check, 0x20),
        }
        for what, (at, mask) in cases.items():
            with self.subTest(what):
                damaged = bytearray(sound)
                damaged[at] ^= mask
                with open(self.package, "wb") as f:
                    f.write(damaged)
                self.assertRefused("Package damaged ", what)
        with open(self.package, "wb") as f:
            f.write(sound)
        code, out = self.run_stub()
        self.assertEqual(code, 0, out)
        with open(os.path.join(self.out, "b.bin"), "rb") as f:
            self.assertEqual(f.read(), files[1].data)

    def test_package_without_the_check_extracts_as_before(self):
        files = [PackedFile("a.txt", self.folder, b"hello", modified=1500000000)]
        write_package(STUB, self.package, files)
        self.assertEqual(self.run_stub(), (0, f"install {self.folder}a.txt successfully.\n"))
        self.assertEqual(int(os.stat(os.path.join(self.out, "a.txt")).st_mtime), 1500000000)

    @unittest.skipUnless(shutil.which("osslsigncode") and shutil.which("openssl"),
                         "osslsigncode and openssl are needed")
    def test_signed_package_still_checks(self):
        unsigned = os.path.join(self.root, "unsigned.exe")
        write_package(STUB, unsigned, [PackedFile("a.txt", self.folder, b"signed")], check=True)
        key, cert = os.path.join(self.root, "key.pem"), os.path.join(self.root, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                        key, "-out", cert, "-days", "2", "-subj", "/CN=sfxkit test"],
                       check=True, capture_output=True)
        subprocess.run(["osslsigncode", "sign", "-certs", cert, "-key", key, "-n", "sfxkit test",
                        "-in", unsigned, "-out", self.package], check=True, capture_output=True)
        self.assertGreater(os.path.getsize(self.package), os.path.getsize(unsigned))
        self.assertEqual(self.run_stub(), (0, f"install {self.folder}a.txt successfully.\n"))

    def test_names_come_out_exactly_as_built(self):
        times = [1600000000, 1500000000, 1400000000]
        folder, names = "Données", ["café.txt", "naïve résumé.txt", "日本.txt"]
        where = self.folder + folder + "\\"
        files = [PackedFile(name.encode(), where.encode(), name.encode(), modified=time)
                 for name, time in zip(names, times)]
        write_package(STUB, self.package, files, code_page=65001, check=True)
        code, out = self.run_stub("utf-8")
        self.assertEqual(code, 0, out)
        self.assertEqual(out, "".join(f"install {where}{name} successfully.\n" for name in names))
        self.assertEqual(os.listdir(self.out), [folder])
        written = os.path.join(self.out, folder)
        self.assertEqual(sorted(os.listdir(written)), sorted(names))
        for name, time in zip(names, times):
            with open(os.path.join(written, name), "rb") as f:
                self.assertEqual(f.read(), name.encode())
            self.assertEqual(int(os.stat(os.path.join(written, name)).st_mtime), time)

    def test_the_reader_and_the_stub_agree_on_code_pages(self):
        """Each row through --verify and the stub: ok means every file
        installs, damaged means nothing is written."""
        ok, damaged = "ok", "damaged"
        cases = [
            ("UTF-8", 65001, [b"caf\xc3\xa9.txt", b"\xe6\x97\xa5.txt"], ok),
            ("no record, Windows-1252 bytes", None, [b"caf\xe9.txt", b"\x80.txt"], ok),
            ("no record, a byte 1252 leaves undefined", None, [b"a.txt", b"\x81.txt"], ok),
            ("1252 with 0x81", 1252, [b"a.txt", b"\x81.txt"], damaged),
            ("1252 with sound bytes", 1252, [b"a.txt", b"caf\xe9.txt"], damaged),
            ("932 with 0x80", 932, [b"a.txt", b"\x80.txt"], damaged),
            ("28591", 28591, [b"a.txt", b"caf\xe9.txt"], damaged),
            ("20127", 20127, [b"a.txt", b"b.txt"], damaged),
            ("1361, a backslash byte", 1361, [b"a.txt", b"sub\\evil.txt"], damaged),
            ("UTF-8 that is not", 65001, [b"a.txt", b"caf\xe9.txt"], damaged),
            ("UTF-8, a surrogate", 65001, [b"a.txt", b"\xed\xa0\x80.txt"], damaged),
            ("a code page that is no number", "utf8", [b"a.txt"], damaged),
        ]
        for what, code_page, names, verdict in cases:
            with self.subTest(what):
                shutil.rmtree(self.out, ignore_errors=True)
                files = [PackedFile(name, self.folder, b"x%d" % i) for i, name in enumerate(names)]
                write_package(STUB, self.package, files, code_page=code_page, check=True)
                verified = subprocess.run([SFXBUILD_LINUX, "--verify", self.package],
                                          capture_output=True, timeout=60)
                said = verified.stdout.decode().split(": ", 1)[1].split(" ", 1)[0].strip()
                self.assertEqual(said, verdict, verified.stdout)
                code, out = self.run_stub()
                if verdict == ok:
                    self.assertEqual(code, 0, out)
                    self.assertEqual(len(os.listdir(self.out)), len(names), out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertFalse(os.path.exists(self.out), out)

    def test_a_damaged_executable_region_is_damage_to_the_reader(self):
        write_package(STUB, self.package, [PackedFile("a.txt", self.folder, b"x")], check=True)
        verified = subprocess.run([SFXBUILD_LINUX, "--verify", self.package], capture_output=True,
                                  timeout=60)
        self.assertEqual(verified.returncode, 0, verified.stdout)
        with open(self.package, "r+b") as f:
            raw = f.read(4096)
            (pe,) = struct.unpack_from("<I", raw, 0x3C)
            (entry_rva,) = struct.unpack_from("<I", raw, pe + 24 + 16)
            sections = pe + 24 + struct.unpack_from("<H", raw, pe + 20)[0]
            for s in range(struct.unpack_from("<H", raw, pe + 6)[0]):
                size, rva, _, at = struct.unpack_from("<IIII", raw, sections + 40 * s + 8)
                if rva <= entry_rva < rva + size:
                    f.seek(at + entry_rva - rva)
                    f.write(b"\xcc\xcc\xcc\xcc")
        for option in ("--verify", "--list"):
            done = subprocess.run([SFXBUILD_LINUX, option, self.package], capture_output=True,
                                  timeout=60)
            self.assertEqual(done.returncode, 1, option)
            self.assertIn(b"damaged (the executable's PE checksum does not match)", done.stdout)

    def test_a_data_area_past_two_gibibytes_extracts(self):
        files = [PackedFile("a.txt", self.folder, b"far away")]
        write_package(STUB, self.package, files, check=True, gap=3 << 30)
        with open(self.package, "rb") as f:
            f.seek(28)
            self.assertGreaterEqual(int.from_bytes(f.read(4), "little"), 3 << 30)
        verified = subprocess.run([SFXBUILD_LINUX, "--verify", self.package], capture_output=True,
                                  timeout=300)
        self.assertEqual(verified.stdout.decode(), f"{self.package}: ok\n")
        self.assertEqual(self.run_stub(), (0, f"install {self.folder}a.txt successfully.\n"))
        with open(os.path.join(self.out, "a.txt"), "rb") as f:
            self.assertEqual(f.read(), b"far away")

    def test_crafted_entries(self):
        refused = {
            "console device": ("CON", {}, "Error reading file"),
            "null device with an extension": ("nul.txt", {}, "Error reading file"),
            "serial port": ("COM1", {}, "Error reading file"),
            "printer port with an extension": ("Lpt1.log", {}, "Error reading file"),
            "console output": ("CONOUT$", {}, "Error reading file"),
            "trailing dot": ("a.txt.", {}, "Error reading file"),
            "trailing blank": ("a.txt ", {}, "Error reading file"),
            "time before 1601": ("a.txt", {"modified": EARLIEST - 1}, "Package damaged "),
            "file time 0": ("a.txt", {"modified": EARLIEST}, "Package damaged "),
            "time past 30827": ("a.txt", {"modified": LATEST + 1}, "Package damaged "),
            "time that overflows": ("a.txt", {"modified": 2 ** 63 - 1}, "Package damaged "),
        }
        for what, (name, fields, message) in refused.items():
            with self.subTest(what):
                files = [PackedFile("first.txt", self.folder, b"1"),
                         PackedFile(name, self.folder, b"x", **fields)]
                write_package(STUB, self.package, files)
                self.assertRefused(message, what)
        with self.subTest("directory and reparse bits"):
            files = [PackedFile("dir.txt", self.folder, b"d", attributes=0x30),
                     PackedFile("reparse.txt", self.folder, b"r", attributes=0x421),
                     PackedFile("oldest.txt", self.folder, b"o", modified=EARLIEST + 1),
                     PackedFile("latest.txt", self.folder, b"l", modified=LATEST)]
            write_package(STUB, self.package, files)
            code, out = self.run_stub()
            self.assertEqual(code, 0, out)
            for f in files:
                path = os.path.join(self.out, f.name)
                self.assertTrue(os.path.isfile(path), f.name)
                self.assertEqual(bool(os.stat(path).st_mode & stat.S_IWUSR),
                                 not f.attributes & 1, f.name)
            # The ends of the range pass; a Linux file system keeps a narrower one.

    def test_running_twice_over_read_only_and_hidden_files(self):
        files = [PackedFile("ro.txt", self.folder, b"read only", attributes=0x21),
                 PackedFile("hidden.txt", self.folder, b"hidden", attributes=0x22),
                 PackedFile("system.txt", self.folder, b"system", attributes=0x24)]
        write_package(STUB, self.package, files, check=True)
        expected = "".join(f"install {self.folder}{f.name} successfully.\n" for f in files)
        for run in ("first", "second"):
            with self.subTest(run):
                self.assertEqual(self.run_stub(), (0, expected))
                for f in files:
                    with open(os.path.join(self.out, f.name), "rb") as written:
                        self.assertEqual(written.read(), f.data)
                mode = os.stat(os.path.join(self.out, "ro.txt")).st_mode
                self.assertFalse(mode & stat.S_IWUSR)

    def test_relative_folder_counts_on_the_current_folders_drive(self):
        # The package lies on a full drive Y:; the current folder is on Z:.
        disk = os.path.join(self.root, "disk")
        os.makedirs(disk)
        if not tiny_disk(disk, "1m"):
            self.skipTest("cannot mount a small disk here")
        self.addCleanup(unmount_below, disk)
        drive = os.path.join(WINE_PREFIX, "dosdevices", "y:")
        if os.path.lexists(drive):
            self.skipTest("drive Y: is taken in the Wine prefix")
        os.symlink(disk, drive)
        self.addCleanup(os.remove, drive)
        data = noise(300000, 5)
        write_package(STUB, os.path.join(disk, "setup.exe"), [PackedFile("big.bin", "", data)])
        # Unbuffered: no bytes the full disk refused are left to write on closing.
        with open(os.path.join(disk, "filler"), "wb", buffering=0) as filler:
            try:
                while True:
                    filler.write(bytes(65536))
                    filler.flush()
            except OSError:
                pass
        done = subprocess.run([WINE_RUN, "Y:\\setup.exe"], cwd=self.root, capture_output=True,
                              timeout=120)
        out = done.stdout.decode("latin-1").replace("\r\n", "\n")
        self.assertEqual((done.returncode, out), (0, "install big.bin successfully.\n"))
        with open(os.path.join(self.root, "big.bin"), "rb") as f:
            self.assertEqual(f.read(), data)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
