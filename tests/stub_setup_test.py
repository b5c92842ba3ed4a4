"""Packages that run a program and take switches, written record by record
and run by the real stub under Wine: the program's exit code and arguments,
quiet runs, the folder given on the command line, the usage text and wrong
switches, a program that cannot start, and a package without these records
that ignores its arguments as it always did."""
import os
import shutil
import subprocess
import sys
import unittest

from support.preamble import BUILD_WIN32, SCRATCH, STUB, WINE_RUN
from support.package_writer import PackedFile, wine_path, write_package

REPORTER = os.path.join(BUILD_WIN32, "tests", "tools", "report_args.exe")
PIECE = 19  # the bytes of a text each record holds
USAGE = ("Usage: [/S quiet] [/D=FOLDER last] [/?]\n"
         "Exits with 0 done (or the program's code), 1 failed, 2 wrong switches\n")


def pieces(key, text):
    """`text` as the records under `key` that hold it, as the builder cuts it."""
    data = text.encode()
    return [(key, data[at:at + PIECE]) for at in range(0, len(data), PIECE)] or [(key, b"")]


class StubSetupTest(unittest.TestCase):
    def setUp(self):
        self.root = os.path.join(SCRATCH, "stub_setup", self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.root, ignore_errors=True)
        os.makedirs(self.root)
        self.package = os.path.join(self.root, "setup.exe")
        self.out = os.path.join(self.root, "out")
        self.folder = wine_path(self.out) + "\\"

    def build(self, run=None, switches=False, program="setup.exe", more=()):
        """A package of the report program under `program` and a text file,
        for the installer's folder `self.folder`, with `more` records."""
        settings = pieces("package/extract", self.folder) + list(more)
        if run is not None:
            settings += pieces("package/run", run)
        if switches:
            settings.append(("package/switches", "yes"))
        files = [PackedFile(program, self.folder, REPORTER),
                 PackedFile("readme.txt", self.folder + "doc\\", b"read me")]
        write_package(STUB, self.package, files, settings, check=True)

    def run_stub(self, *arguments):
        done = subprocess.run([WINE_RUN, self.package, *arguments], cwd=self.root,
                              capture_output=True, timeout=300)
        return done.returncode, done.stdout.decode("latin-1").replace("\r\n", "\n")

    def report(self, folder=None):
        """The folder the program ran in and its arguments."""
        with open(os.path.join(folder or self.out, "report.txt"), encoding="utf-8") as f:
            lines = f.read().split("\n")[:-1]
        return lines[0].rstrip("\\"), lines[1:]

    def installed(self, folder=None):
        return sorted(os.path.relpath(os.path.join(here, name), folder or self.out)
                      for here, _, names in os.walk(folder or self.out) for name in names)

    def test_the_program_runs_in_its_folder_and_its_exit_code_is_the_packages(self):
        for code in (0, 7, 255):
            with self.subTest(code=code):
                self.build(run=f"setup.exe --exit={code}")
                status, out = self.run_stub()
                self.assertEqual(status, code, out)
                self.assertEqual(out, f"install {self.folder}setup.exe successfully.\n"
                                      f"install {self.folder}doc\\readme.txt successfully.\n")
                self.assertEqual(self.report(), (self.folder.rstrip("\\"), [f"--exit={code}"]))

    def test_the_program_writes_after_the_packages_lines(self):
        # Redirected to a file the stub's lines are buffered: they must be out
        # before the program writes to the same file.
        self.build(run="setup.exe --say")
        log = os.path.join(self.root, "log.txt")
        with open(log, "wb") as sink:
            status = subprocess.run([WINE_RUN, self.package], cwd=self.root, stdout=sink,
                                    timeout=300).returncode
        with open(log, "rb") as f:
            out = f.read().decode("latin-1").replace("\r\n", "\n")
        self.assertEqual(status, 0, out)
        self.assertEqual(out, f"install {self.folder}setup.exe successfully.\n"
                              f"install {self.folder}doc\\readme.txt successfully.\n"
                              "said\n")

    def test_arguments_go_to_the_program_as_they_were_given(self):
        arguments = ["a b", 'say "hi"', "C:\\dir\\", "C:\\dir with blanks\\", "back\\\\\"slash",
                     "", "tab\there", "/S", "-o", "caf\u00e9"]
        for switches in (False, True):
            with self.subTest(switches=switches):
                self.build(run="setup.exe --exit=3 fixed", switches=switches)
                status, out = self.run_stub(*arguments)
                self.assertEqual(status, 3, out)
                passed = [a for a in arguments if not (switches and a == "/S")]
                self.assertEqual(self.report()[1], ["--exit=3", "fixed"] + passed)

    def test_quiet_prints_nothing(self):
        for run in (None, "setup.exe --exit=4"):
            with self.subTest(run=run):
                self.build(run=run, switches=True)
                self.assertEqual(self.run_stub("/S"), (0 if run is None else 4, ""))
                report = ["report.txt"] if run else []
                self.assertEqual(self.installed(), ["doc/readme.txt"] + report + ["setup.exe"])

    def test_quiet_failure_prints_nothing_and_fails(self):
        self.build(run="missing.exe", switches=True)
        self.assertEqual(self.run_stub("/s"), (1, ""))

    def test_the_folder_given_takes_every_file_and_the_program(self):
        elsewhere = os.path.join(self.root, "elsewhere with blanks")
        for spelling in ("/D=", "/d="):
            with self.subTest(spelling=spelling):
                shutil.rmtree(elsewhere, ignore_errors=True)
                self.build(run="setup.exe --exit=5", switches=True)
                given = wine_path(elsewhere)
                status, out = self.run_stub(*f"/S {spelling}{given}".split(" "))
                self.assertEqual((status, out), (5, ""))
                self.assertFalse(os.path.exists(self.out))
                self.assertEqual(self.installed(elsewhere),
                                 ["doc/readme.txt", "report.txt", "setup.exe"])
                self.assertEqual(self.report(elsewhere), (given, ["--exit=5"]))

    def test_usage_and_wrong_switches(self):
        cases = [
            ("the usage", ["/?"], 0, USAGE),
            ("the usage, quiet too", ["/S", "/?"], 0, USAGE),
            ("an unknown switch", ["/X"], 2, USAGE),
            ("a word that is no switch", ["now"], 2, USAGE),
            ("an empty folder", ["/D="], 2, USAGE),
            ("an unknown switch, quiet", ["/S", "/X"], 2, ""),
        ]
        for what, arguments, status, out in cases:
            with self.subTest(what):
                self.build(switches=True)
                self.assertEqual(self.run_stub(*arguments), (status, out))
                self.assertFalse(os.path.exists(self.out))

    def test_a_program_that_cannot_start_fails_and_the_files_stay(self):
        for run in ("missing.exe", "readme.txt"):
            with self.subTest(run=run):
                self.build(run=run)
                status, out = self.run_stub()
                self.assertEqual(status, 1)
                self.assertTrue(out.endswith(f"Cannot start {self.folder}{run}\n"), out)
                self.assertEqual(self.installed(), ["doc/readme.txt", "setup.exe"])

    def test_the_peers_spellings_take_a_folder_without_a_program(self):
        elsewhere = os.path.join(self.root, "elsewhere with blanks")
        given = wine_path(elsewhere)
        for arguments in (["-y", "-o", given], ["-o" + given, "-y"], ["--target", given],
                          ["-Y", "--TARGET", given + "\\", "/S"]):
            with self.subTest(arguments=arguments):
                shutil.rmtree(elsewhere, ignore_errors=True)
                self.build(switches=True)
                status, out = self.run_stub(*arguments)
                self.assertEqual(status, 0, out)
                self.assertEqual(self.installed(elsewhere), ["doc/readme.txt", "setup.exe"])
                self.assertFalse(os.path.exists(self.out))
        for arguments in (["-o"], ["--target"]):
            with self.subTest(arguments=arguments):
                self.build(switches=True)
                self.assertEqual(self.run_stub(*arguments), (2, USAGE))
                self.assertFalse(os.path.exists(self.out))

    def test_a_program_in_a_relative_folder_runs_there(self):
        """A script is handed to its interpreter by the path it is started
        with, which has to hold in the program's own folder too."""
        for run in ("setup.cmd", "setup.exe --exit=4"):
            with self.subTest(run=run):
                shutil.rmtree(os.path.join(self.root, "rel"), ignore_errors=True)
                script = f'@echo off\r\necho %CD%> "{wine_path(self.root)}\\report.txt"\r\n'
                files = [PackedFile("setup.exe", "rel\\", REPORTER),
                         PackedFile("setup.cmd", "rel\\", script.encode())]
                settings = pieces("package/extract", "rel\\") + pieces("package/run", run)
                write_package(STUB, self.package, files, settings, check=True)
                status, out = self.run_stub()
                self.assertEqual(status, 4 if run.endswith("4") else 0, out)
                folder = os.path.join(self.root, "rel" if run.endswith("4") else "")
                self.assertEqual(self.report(folder)[0], wine_path(self.root) + "\\rel")

    def test_a_package_without_the_records_ignores_its_arguments(self):
        files = [PackedFile("a.txt", self.folder, b"hello")]
        write_package(STUB, self.package, files, check=True)
        self.assertEqual(self.run_stub("/S", "/D=C:\\elsewhere", "/?", "junk"),
                         (0, f"install {self.folder}a.txt successfully.\n"))
        self.assertEqual(self.installed(), ["a.txt"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
