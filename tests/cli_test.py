"""The builder's command line, on both builders: scripted builds of saved
descriptions, --list, --verify and --extract of packages from the builders and
crafted ones, and misuse of the options."""
import os
import shutil
import subprocess
import sys
import unittest

from support.preamble import SCRATCH, WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32, STUB
from support.package_writer import PackedFile, wine_path, write_package
from support.sealed_package import seal
from support.scratch import fresh, noise, write



def summary(shown, package, files):
    """The line `sfxbuild FILE` ends with once it has built `package`."""
    return f"{shown}: {files} file{'' if files == 1 else 's'}, {os.path.getsize(package)} bytes\n"


class Builder:
    def __init__(self, name, command, to_native, narrow):
        self.name, self.command, self.to_native, self.narrow = name, command, to_native, narrow
        self.wine = name == "win32"

    def relative(self, path):
        return path.replace("/", "\\") if self.wine else path

    def run(self, *args, cwd=None, timeout=300):
        done = subprocess.run(self.command + list(args), cwd=cwd, capture_output=True,
                              stdin=subprocess.DEVNULL, timeout=timeout)
        fix = lambda b: b.decode("latin-1").replace("\r\n", "\n")  # noqa: E731
        return done.returncode, fix(done.stdout), fix(done.stderr)


LINUX = Builder("linux", [SFXBUILD_LINUX], lambda p: p,
                lambda text: text.encode("utf-8").decode("latin-1"))
WIN32 = Builder("win32", [WINE_RUN, SFXBUILD_WIN32],
                wine_path, lambda text: text.encode("cp1252").decode("latin-1"))
BUILDERS = (LINUX, WIN32)


def saved(name, extract, *files, encoding="latin-1"):
    """A saved description: the installer, then one file block per (name, extract)."""
    text = f'<installer>\n<name>\n"{name}"\n</name>\n'
    if extract is not None:
        text += f'<extract>\n"{extract}"\n</extract>\n'
    text += "</installer>\n"
    for source, folder in files:
        text += f'<file>\n<name>\n"{source}"\n</name>\n'
        if folder:
            text += f'<extract>\n"{folder}"\n</extract>\n'
        text += "</file>\n"
    return text.encode(encoding)


class ScriptedBuildTest(unittest.TestCase):
    def fresh_root(self, builder):
        self.root = fresh(os.path.join(SCRATCH, "cli", self.id().rsplit(".", 1)[-1],
                                       builder.name))

    def test_each_file_builds_from_its_own_folder_and_a_failure_gives_one(self):
        for builder in BUILDERS:
            with self.subTest(builder.name):
                self.fresh_root(builder)
                write(os.path.join(self.root, "one", "src", "a.txt"), b"alpha")
                write(os.path.join(self.root, "one", "good.txt"),
                      saved("good.exe", "C:\\App\\", ("src/a.txt", "")))
                write(os.path.join(self.root, "two", "bad.txt"),
                      saved("bad.exe", "C:\\App\\", ("missing.txt", "")))
                elsewhere = fresh(os.path.join(self.root, "elsewhere"))
                bad = builder.relative("../two/bad.txt")
                code, out, err = builder.run(builder.relative("../one/good.txt"), bad,
                                             cwd=elsewhere)
                self.assertEqual(code, 1, out)
                good = os.path.join(self.root, "one", "good.exe")
                self.assertEqual(out, summary(builder.relative("../one/good.exe"), good, 1))
                self.assertEqual(err, f"{bad}:11: No such file or directory missing.txt\n"
                                      f"{bad}: not built\n")
                self.assertEqual(os.listdir(elsewhere), [])
                code, out, _ = builder.run(builder.relative("../one/good.txt"), cwd=elsewhere)
                self.assertEqual((code, out), (0, summary(builder.relative("../one/good.exe"),
                                                          good, 1)))

    def test_a_file_that_does_not_read_cleanly_is_not_built(self):
        good = saved("out.exe", "C:\\Acme Tool\\", ("a.txt", ""))
        cases = [
            ("misspelt", good.replace(b"<name>", b"<nme>", 1),
             "nme the command is unrecognized or invalid in the current block\n"),
            ("string open", good + b'<file>\n<name>\n"b.txt\n', "String still open at the end of"),
            ("no back slash", good.replace(b"Acme Tool\\", b"Acme Tool"),
             'Folder does not end with a back slash "C:\\Acme Tool"\n'),
            ("refused character", good.replace(b"Acme Tool", b"Acme|Tool"),
             'Folder holds a character Windows refuses in a path "C:\\Acme|Tool\\"\n'),
            ("file folder", saved("out.exe", "", ("a.txt", "sub"))
             , 'Folder does not end with a back slash "sub"\n'),
        ]
        for builder in BUILDERS:
            with self.subTest(builder.name):
                self.fresh_root(builder)
                write(os.path.join(self.root, "a.txt"), b"alpha")
                for name, text, message in cases:
                    path = write(os.path.join(self.root, name.replace(" ", "_") + ".txt"), text)
                    code, out, err = builder.run(builder.to_native(path), cwd=self.root)
                    self.assertEqual((code, out), (1, ""), name)
                    self.assertIn(message, err, name)
                    self.assertTrue(err.endswith(": not built\n"), name)
                    self.assertFalse(os.path.exists(os.path.join(self.root, "out.exe")), name)

    def test_a_missing_file(self):
        for builder in BUILDERS:
            with self.subTest(builder.name):
                self.fresh_root(builder)
                self.assertEqual(builder.run("nowhere.txt", cwd=self.root), (
                    1, "", "nowhere.txt: No such file or directory nowhere.txt\n"
                           "nowhere.txt: not built\n"))


class OptionsTest(unittest.TestCase):
    def test_help_version_and_misuse(self):
        root = fresh(os.path.join(SCRATCH, "cli", "options"))
        not_pe = write(os.path.join(root, "text.exe"), b"just text, no executable" * 10)
        os.mkfifo(os.path.join(root, "pipe"))
        for builder in BUILDERS:
            with self.subTest(builder.name):
                code, out, err = builder.run("--help")
                self.assertEqual((code, err), (0, ""))
                self.assertTrue(out.startswith("Usage: sfxbuild"), out)
                self.assertIn("--extract PACKAGE [DIR]", out)
                self.assertEqual(builder.run("--version"), (0, "sfxbuild 1.0.0\n", ""))
                for args, message in [(["--bogus"], "unknown option --bogus"),
                                      (["--list"], "--list takes one PACKAGE"),
                                      (["--verify"], "--verify takes one PACKAGE or more"),
                                      (["--extract"], "--extract takes a PACKAGE"),
                                      (["a.txt", "--list", "b.txt"], "--list takes one PACKAGE"),
                                      (["a.txt", "-j"], "-j takes a number")]:
                    code, out, err = builder.run(*args, cwd=root)
                    self.assertEqual((code, out), (2, ""), args)
                    self.assertTrue(err.startswith("sfxbuild: " + message), err)
                    self.assertIn("Usage: sfxbuild", err)
                for operand, problem in [(root, "a folder, not a package"),
                                         (os.path.join(root, "pipe"), "not a plain file"),
                                         (not_pe, "not a Windows executable"),
                                         (os.path.join(root, "none.exe"), "no such file")]:
                    native = builder.to_native(operand)
                    for option in ("--list", "--verify", "--extract"):
                        code, out, err = builder.run(option, native, cwd=root, timeout=60)
                        self.assertEqual(code, 1, (option, operand))
                        # Wine reports a pipe as missing: a clear refusal all the same.
                        if not (builder.wine and operand.endswith("pipe")):
                            self.assertIn(problem, out + err, (option, operand))


class InspectTest(unittest.TestCase):
    def setUp(self):
        self.root = fresh(os.path.join(SCRATCH, "cli", self.id().rsplit(".", 1)[-1]))

    def crafted(self, name="crafted.exe", code_page=65001, files=None, check=True):
        files = files or [
            PackedFile("caf\u00e9.txt".encode("utf-8"), "C:\\Donn\u00e9es\\".encode("utf-8"),
                       b"cafe", modified=1600000000, attributes=0x21),
            PackedFile("empty", "", b"", modified=0, attributes=0x06),
            PackedFile("big.bin", "sub\\deep\\", noise(300000, 5), modified=1700000000),
        ]
        path = write_package(STUB, os.path.join(self.root, name), files,
                             [("interface/progress", "bar"), ("interface/color", "red green")])
        seal(path, code_page=code_page, check=check)
        return path, files

    def test_list_shows_settings_entries_and_check(self):
        path, _ = self.crafted()
        for builder in BUILDERS:
            with self.subTest(builder.name):
                code, out, err = builder.run("--list", builder.to_native(path))
                self.assertEqual((code, err), (0, ""), out)
                check = out.splitlines()[3]
                self.assertTrue(check.startswith("package/check = xxh32:"), check)
                self.assertEqual(out.replace(check + "\n", ""), builder.narrow(
                    "interface/progress = bar\n"
                    "interface/color = red green\n"
                    "package/codepage = 65001\n"
                    "           4  2020-09-13 12:26:40  R--A  C:\\Donn\u00e9es\\caf\u00e9.txt\n"
                    "           0  1970-01-01 00:00:00  -HS-  empty\n"
                    "      300000  2023-11-14 22:13:20  ---A  sub\\deep\\big.bin\n"
                    "3 files, 300004 bytes, check ok\n"))

    def test_verify_tells_each_fault(self):
        sound, _ = self.crafted("sound.exe")
        unsealed, _ = self.crafted("unsealed.exe", check=False)
        damaged = self.damage("damaged.exe", -1)
        truncated = os.path.join(self.root, "truncated.exe")
        with open(sound, "rb") as f, open(truncated, "wb") as out:
            out.write(f.read()[:-10])
        plain = shutil.copyfile(STUB, os.path.join(self.root, "plain.exe"))
        for builder in BUILDERS:
            with self.subTest(builder.name):
                names = [builder.to_native(p) for p in (sound, unsealed, damaged, truncated, plain)]
                code, out, _ = builder.run("--verify", *names)
                self.assertEqual(code, 1)
                self.assertEqual(out, f"{names[0]}: ok\n{names[1]}: no check\n"
                                      f"{names[2]}: damaged (the check does not match the "
                                      "contents)\n"
                                      f"{names[3]}: truncated (the files' bytes end 10 bytes past "
                                      "the end of the file)\n"
                                      f"{names[4]}: not a package (no package data)\n")
                self.assertEqual(builder.run("--verify", names[0]), (0, f"{names[0]}: ok\n", ""))
                for bad in names[2:4]:
                    code, out, _ = builder.run("--list", bad)
                    self.assertEqual(code, 1, bad)

    def test_an_executable_without_package_data_is_no_package(self):
        # The stub alone, and an executable that never was a package.
        stub = shutil.copyfile(STUB, os.path.join(self.root, "plain.exe"))
        other = shutil.copyfile(SFXBUILD_WIN32, os.path.join(self.root, "other.exe"))
        target = os.path.join(self.root, "target")
        for builder in BUILDERS:
            for path in (stub, other):
                native = builder.to_native(path)
                for args, stream in [(["--list", native], "err"), (["--verify", native], "out"),
                                     (["--extract", native, builder.to_native(target)], "err")]:
                    with self.subTest(builder.name, args=args[0], path=os.path.basename(path)):
                        code, out, err = builder.run(*args, cwd=self.root)
                        self.assertEqual(code, 1)
                        shown = {"out": out, "err": err}
                        self.assertIn(f"{native}: not a package (no package data)",
                                      shown[stream])
                        self.assertEqual(shown["err" if stream == "out" else "out"], "")
                        self.assertFalse(os.path.exists(target))

    def damage(self, name, at):
        path, _ = self.crafted(name)
        with open(path, "r+b") as f:
            f.seek(at, os.SEEK_END)
            byte = f.read(1)
            f.seek(at, os.SEEK_END)
            f.write(bytes([byte[0] ^ 0x40]))
        return path

    def assert_extracted(self, target, files, sources=None):
        for f in files:
            folder = f.folder.decode("utf-8") if isinstance(f.folder, bytes) else f.folder
            name = f.name.decode("utf-8") if isinstance(f.name, bytes) else f.name
            parts = [p for p in folder.replace(":", "").split("\\") if p]
            path = os.path.join(target, *parts, name)
            data = f.data
            if sources is not None:
                with open(sources[name], "rb") as source:
                    data = source.read()
            with open(path, "rb") as written:
                self.assertEqual(written.read(), data, path)
            self.assertEqual(int(os.stat(path).st_mtime), f.modified, path)
            self.assertEqual(not os.stat(path).st_mode & 0o200, bool(f.attributes & 1), path)

    def test_extract_writes_every_file_with_its_time_and_read_only_bit(self):
        path, files = self.crafted()
        for builder in BUILDERS:
            with self.subTest(builder.name):
                target = os.path.join(self.root, "out-" + builder.name, "deeper")
                code, out, err = builder.run("--extract", builder.to_native(path),
                                             builder.to_native(target))
                self.assertEqual((code, err), (0, ""), out)
                self.assertEqual(len(out.splitlines()), 3, out)
                self.assert_extracted(target, files)
                # A second time over the read-only file.
                code, out, err = builder.run("--extract", builder.to_native(path),
                                             builder.to_native(target))
                self.assertEqual((code, err), (0, ""), out)
                self.assert_extracted(target, files)

    def test_extract_refuses_damage_and_paths_that_lead_outside(self):
        damaged = self.damage("damaged.exe", -1)
        outside, _ = self.crafted("outside.exe", files=[
            PackedFile("first.txt", "", b"1"), PackedFile("evil.txt", "a\\..\\..\\", b"2")])
        for builder in BUILDERS:
            with self.subTest(builder.name):
                for package, message in [(damaged, "damaged (the check does not match"),
                                         # ".." is no level Windows takes: damaged
                                         (outside, "damaged (entry 2 has a folder Windows "
                                                   "refuses); nothing written")]:
                    target = fresh(os.path.join(self.root, "target"))
                    code, out, err = builder.run("--extract", builder.to_native(package),
                                                 builder.to_native(target))
                    self.assertEqual((code, out), (1, ""), err)
                    self.assertIn(message, err)
                    self.assertEqual(os.listdir(target), [])

    def test_packages_from_both_builders_list_verify_and_extract(self):
        sources = {
            "a.txt": write(os.path.join(self.root, "src", "a.txt"), b"alpha\r\n"),
            "ro.txt": write(os.path.join(self.root, "src", "ro.txt"), b"read only"),
            "big.bin": write(os.path.join(self.root, "src", "big.bin"), noise(262145, 9)),
        }
        os.utime(sources["a.txt"], (1500000000, 1500000000))
        os.chmod(sources["ro.txt"], 0o444)
        for maker in BUILDERS:
            folder = os.path.join(self.root, maker.name)
            os.makedirs(folder)
            write(os.path.join(folder, "setup.txt"), saved(
                "setup.exe", "C:\\Acme\\", (maker.to_native(sources["a.txt"]), ""),
                (maker.to_native(sources["ro.txt"]), "rel\\"),
                (maker.to_native(sources["big.bin"]), "")))
            package = os.path.join(folder, "setup.exe")
            self.assertEqual(maker.run(maker.to_native(os.path.join(folder, "setup.txt"))),
                             (0, summary(maker.to_native(package), package, 3), ""))
            with open(package, "rb") as f:
                has_check = b"package/check\0" in f.read()
            files = [PackedFile("a.txt", "C:\\Acme\\", None, 1500000000, 0x20),
                     PackedFile("ro.txt", "rel\\", None, int(os.stat(sources["ro.txt"]).st_mtime),
                                0x21),
                     PackedFile("big.bin", "C:\\Acme\\", None,
                                int(os.stat(sources["big.bin"]).st_mtime), 0x20)]
            for reader in BUILDERS:
                with self.subTest(maker=maker.name, reader=reader.name):
                    native = reader.to_native(package)
                    code, out, _ = reader.run("--verify", native)
                    self.assertEqual(out, f"{native}: {'ok' if has_check else 'no check'}\n")
                    code, out, _ = reader.run("--list", native)
                    self.assertEqual(code, 0, out)
                    self.assertIn("  R--A  rel\\ro.txt\n", out)
                    self.assertTrue(out.endswith(
                        f"3 files, 262161 bytes, check {'ok' if has_check else 'none'}\n"), out)
                    target = os.path.join(self.root, f"x-{maker.name}-{reader.name}")
                    code, out, err = reader.run("--extract", native, reader.to_native(target))
                    self.assertEqual((code, err), (0, ""), out)
                    self.assert_extracted(target, files, sources)

    def test_names_outside_ascii_come_out_exactly(self):
        """Both builders write the names in UTF-8 with a record of 65001."""
        makers = [(LINUX, ["caf\u00e9.txt", "na\u00efve r\u00e9sum\u00e9.txt", "\u65e5\u672c.txt"],
                   "utf-8"),
                  (WIN32, ["caf\u00e9.txt", "na\u00efve r\u00e9sum\u00e9.txt"], "cp1252")]
        for maker, names, encoding in makers:
            folder = os.path.join(self.root, maker.name)
            sources = {n: write(os.path.join(folder, "src", n), n.encode("utf-8")) for n in names}
            write(os.path.join(folder, "names.txt"),
                  saved("names.exe", "Donn\u00e9es\\", *[(maker.relative("src/" + n), "")
                                                         for n in names], encoding=encoding))
            code, out, _ = maker.run(maker.to_native(os.path.join(folder, "names.txt")))
            package = os.path.join(folder, "names.exe")
            self.assertEqual((code, out), (0, summary(maker.to_native(package), package,
                                                      len(names))))
            with open(package, "rb") as f:
                self.assertIn(b"package/codepage" + b"\0" * 14 + b"65001\0", f.read())
            for reader in BUILDERS:
                with self.subTest(maker=maker.name, reader=reader.name):
                    native = reader.to_native(package)
                    self.assertEqual(reader.run("--verify", native), (0, f"{native}: ok\n", ""))
                    code, out, _ = reader.run("--list", native)
                    self.assertEqual(code, 0, out)
                    for n in names:
                        if reader.wine and n.startswith("\u65e5"):
                            self.assertIn("  ---A  Donn\u00e9es\\??.txt\n", out)
                        else:
                            shown = reader.narrow(f"Donn\u00e9es\\{n}")
                            self.assertIn(f"  ---A  {shown}\n", out)
                    target = os.path.join(self.root, f"x-{maker.name}-{reader.name}")
                    code, out, err = reader.run("--extract", native, reader.to_native(target))
                    self.assertEqual((code, err), (0, ""), out)
                    self.assertEqual(sorted(os.listdir(os.path.join(target, "Donn\u00e9es"))),
                                     sorted(names))
                    for n in names:
                        written = os.path.join(target, "Donn\u00e9es", n)
                        with open(written, "rb") as f:
                            self.assertEqual(f.read(), n.encode("utf-8"))
                        self.assertEqual(int(os.stat(written).st_mtime),
                                         int(os.stat(sources[n]).st_mtime))

    def test_the_builders_refuse_what_the_stub_refuses(self):
        """Packages the stub itself refuses today; the reader must not call them
        sound, and the stub and --extract both write nothing."""
        def cut(path, n):
            with open(path, "rb") as f:
                data = f.read()
            with open(path, "wb") as f:
                f.write(data[:-n])
        cases = [("sound", [PackedFile("a.txt", "", b"alpha")], None, True),
                 ("cut", [PackedFile("a.txt", "", b"alpha")], lambda p: cut(p, 1), False),
                 ("cut entries", [PackedFile("a.txt", "", b"")], lambda p: cut(p, 300), False),
                 ("separator", [PackedFile("a.txt", "", b"1"), PackedFile("x\\b.txt", "", b"2")],
                  None, False),
                 ("dot dot", [PackedFile("a.txt", "", b"1"), PackedFile("..", "", b"2")], None,
                  False)]
        for name, files, spoil, sound in cases:
            path, _ = self.crafted(name.replace(" ", "_") + ".exe", code_page=None, files=files)
            if spoil:
                spoil(path)
            here = fresh(os.path.join(self.root, "run-" + name.replace(" ", "_")))
            done = subprocess.run([WINE_RUN, path], cwd=here, capture_output=True, timeout=120)
            self.assertEqual(done.returncode == 0, sound, name)
            self.assertEqual(bool(os.listdir(here)), sound, name)
            for builder in BUILDERS:
                with self.subTest(name=name, builder=builder.name):
                    native = builder.to_native(path)
                    code, out, _ = builder.run("--verify", native)
                    self.assertEqual(out == f"{native}: ok\n", sound, out)
                    target = fresh(os.path.join(self.root, "x-" + builder.name))
                    code, _, _ = builder.run("--extract", native, builder.to_native(target))
                    self.assertEqual((code == 0, bool(os.listdir(target))), (sound, sound))

    @unittest.skipUnless(shutil.which("osslsigncode") and shutil.which("openssl"),
                         "osslsigncode and openssl are needed")
    def test_a_signed_package_still_checks(self):
        path, files = self.crafted()
        key, cert = os.path.join(self.root, "key.pem"), os.path.join(self.root, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                        key, "-out", cert, "-days", "2", "-subj", "/CN=sfxkit test"],
                       check=True, capture_output=True)
        signed = os.path.join(self.root, "signed.exe")
        subprocess.run(["osslsigncode", "sign", "-certs", cert, "-key", key, "-in", path,
                        "-out", signed], check=True, capture_output=True)
        for builder in BUILDERS:
            with self.subTest(builder.name):
                native = builder.to_native(signed)
                self.assertEqual(builder.run("--verify", native), (0, f"{native}: ok\n", ""))
                target = os.path.join(self.root, "signed-" + builder.name)
                code, _, err = builder.run("--extract", native, builder.to_native(target))
                self.assertEqual((code, err), (0, ""))
                self.assert_extracted(target, files)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
