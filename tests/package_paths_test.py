"""One rule for the paths of a description, on both builders: a back slash
separates levels in the package's name as in its sources and in `open` and
`save`; a package named after one of its own sources is refused however the
name is spelt; a FILE's build makes no folder for its package (as -o takes no
missing folder), while the console makes the last level, as it always did."""
import os
import shutil
import subprocess
import sys
import unittest

from cli_test import BUILDERS
from support.preamble import SCRATCH
from support.scratch import fresh, write

NOT_MADE = "hint: a build from a FILE makes no folder for its package: make the folder first"


def described(name, *sources):
    lines = [f'installer name "{name}" extract "C:\\App\\"']
    lines += [f'file name "{source}"' for source in sources]
    return ("\n".join(lines) + "\n").encode()


def typed(builder, lines, cwd):
    done = subprocess.run(builder.command, input="\n".join(lines).encode() + b"\n", cwd=cwd,
                          capture_output=True, timeout=300)
    return done.stdout.decode("latin-1").replace("\r\n", "\n")


class PackagePathTest(unittest.TestCase):
    def setUp(self):
        self.root = fresh(os.path.join(SCRATCH, "package_paths", self.id().rsplit(".", 1)[-1]))
        write(os.path.join(self.root, "MyApp", "READ ME.txt"), b"read me")
        write(os.path.join(self.root, "afile"), b"no folder")

    def files(self):
        found = []
        for top, _, names in os.walk(self.root):
            found += [os.path.relpath(os.path.join(top, n), self.root) for n in names]
        return sorted(found)

    def test_a_back_slash_in_the_package_name_separates_levels(self):
        before = self.files()
        for builder in BUILDERS:
            for name in ("release\\pkg.exe", "release/pkg.exe", "release\\deeper\\pkg.exe"):
                with self.subTest(builder=builder.name, name=name):
                    shutil.rmtree(os.path.join(self.root, "release"), ignore_errors=True)
                    folder = os.path.dirname(name.replace("\\", "/"))
                    os.makedirs(os.path.join(self.root, folder))
                    write(os.path.join(self.root, "setup.txt"), described(name, "MyApp"))
                    code, out, err = builder.run("setup.txt", cwd=self.root)
                    package = os.path.join(self.root, name.replace("\\", "/"))
                    self.assertEqual((code, err), (0, ""))
                    # The summary names the package as a path of the builder's system.
                    shown = name if builder.wine else name.replace("\\", "/")
                    self.assertEqual(out, f"{shown}: 1 file, {os.path.getsize(package)} bytes\n")
                    made = os.path.relpath(package, self.root)
                    self.assertEqual(self.files(), sorted(before + ["setup.txt", made]))

    def test_a_files_build_refuses_a_package_folder_that_is_not_there(self):
        cases = [
            # (package name, -o DIR or None, the folder as the message names it, problem)
            ("nodir\\pkg.exe", None, "nodir\\", "no such folder"),
            ("nodir/pkg.exe", None, "nodir/", "no such folder"),
            ("MyApp\\nodir\\pkg.exe", None, "MyApp\\nodir\\", "no such folder"),
            ("afile\\pkg.exe", None, "afile\\", "not a folder"),
            ("nodir\\pkg.exe", "out", None, "no such folder"),
        ]
        os.makedirs(os.path.join(self.root, "out"))
        write(os.path.join(self.root, "setup.txt"), b"")
        before = self.files()
        for builder in BUILDERS:
            for name, output, folder, problem in cases:
                with self.subTest(builder=builder.name, name=name, output=output):
                    write(os.path.join(self.root, "setup.txt"), described(name, "MyApp"))
                    args = ["-o", output, "setup.txt"] if output else ["setup.txt"]
                    code, out, err = builder.run(*args, cwd=self.root)
                    if output:
                        sep = "\\" if builder.wine else "/"
                        folder = output + sep + name[:name.rindex("\\") + 1]
                    self.assertEqual((code, out), (1, ""))
                    self.assertEqual(err, f'setup.txt:1: Package folder "{folder}": {problem}\n'
                                          f"setup.txt:1: {NOT_MADE}\nsetup.txt: not built\n")
                    self.assertEqual(self.files(), before)
                    self.assertFalse(os.path.exists(os.path.join(self.root, "nodir")))

    def test_the_console_makes_the_last_level_and_reads_back_slashes_in_open_and_save(self):
        write(os.path.join(self.root, "desc", "setup.txt"),
              b'<installer>\n<name>\n"made\\pkg.exe"\n</name>\n</installer>\n'
              b'<file>\n<name>\n"MyApp\\READ ME.txt"\n</name>\n</file>\n')
        for builder in BUILDERS:
            with self.subTest(builder.name):
                out = typed(builder, ['open "desc\\setup.txt"', "build", 'save "desc\\again.txt"'],
                            self.root)
                self.assertTrue(out.endswith("Build start \nBuild complete \n"), out)
                self.assertTrue(os.path.isfile(os.path.join(self.root, "made", "pkg.exe")))
                with open(os.path.join(self.root, "desc", "again.txt"), "rb") as f:
                    self.assertIn(b'"made\\pkg.exe"', f.read())
                self.assertEqual([n for n in os.listdir(self.root) if "\\" in n], [])
                fresh(os.path.join(self.root, "made"))
                os.rmdir(os.path.join(self.root, "made"))

    def test_a_package_named_after_its_own_source_is_refused_however_spelt(self):
        with open(os.path.join(self.root, "MyApp", "READ ME.txt"), "rb") as f:
            source = f.read()
        for builder in BUILDERS:
            for name, sources in [("MyApp\\READ ME.txt", ["MyApp"]),
                                  ("MyApp/READ ME.txt", ["MyApp\\READ ME.txt"]),
                                  ("MyApp\\.\\READ ME.txt", ["MyApp\\*.txt"]),
                                  ("MyApp\\..\\MyApp\\READ ME.txt", ["MyApp\\"])]:
                with self.subTest(builder=builder.name, name=name):
                    write(os.path.join(self.root, "setup.txt"), described(name, *sources))
                    code, out, err = builder.run("setup.txt", cwd=self.root)
                    self.assertEqual((code, out), (1, ""))
                    self.assertRegex(err, r"^setup\.txt:(\d:)? Error with file MyApp[\\/]READ ME\.txt\n"
                                          r"setup\.txt: not built\n$")
                    out = typed(builder, ['open "setup.txt"', "build"], self.root)
                    self.assertNotIn("Build complete", out)
                    with open(os.path.join(self.root, "MyApp", "READ ME.txt"), "rb") as f:
                        self.assertEqual(f.read(), source)
                    self.assertEqual(os.listdir(os.path.join(self.root, "MyApp")), ["READ ME.txt"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
