"""A folder named as a source packs its whole tree on both builders: every file
below it in byte order of the names, level by level, hidden ones too, links to
files as the files; links to folders are not entered, so that a link to an
ancestor cannot hang a build. An empty tree is not found, as a pattern that
matches nothing. On Linux a back slash in a source separates levels."""
import os
import subprocess
import unittest

from support.package_reader import read_package
from support.preamble import SCRATCH, WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32
from support.scratch import fresh, write

HIDDEN = 0x02
MODIFIED = 1650000000
CORRECT = "\nStructure current document correct\nBuild start \n"


class Builder:
    def __init__(self, name, command):
        self.name, self.command = name, command

    def run(self, lines, cwd):
        """Typed lines (back slashes as on Windows) and `build`; the output and status."""
        script = "".join(line + "\n" for line in lines + ["build", "exit"])
        done = subprocess.run(self.command, input=script.encode(), cwd=cwd,
                              capture_output=True, timeout=300)
        return done.stdout.decode("latin-1").replace("\r\n", "\n"), done.returncode


BUILDERS = [Builder("linux", [SFXBUILD_LINUX]), Builder("win32", [WINE_RUN, SFXBUILD_WIN32])]


def make_tree(cwd):
    """A tree with nested and hidden files, a link to a file, a link to a folder
    and one to an ancestor, and an empty folder; the entries it gives under C:\\T\\."""
    tree = os.path.join(cwd, "tree")
    for name in ["b.txt", ".hidden", "sub/c.txt", "sub/deeper/d.txt", "Z/e.txt"]:
        path = write(os.path.join(tree, name), name.encode() * 3)
        os.utime(path, (MODIFIED, MODIFIED))
    os.makedirs(os.path.join(tree, "sub", "empty"))
    os.symlink("b.txt", os.path.join(tree, "link.txt"))
    os.symlink("sub", os.path.join(tree, "sublink"))
    os.symlink("..", os.path.join(tree, "sub", "up"))
    return [(".hidden", "C:\\T\\", ".hidden"), ("e.txt", "C:\\T\\Z\\", "Z/e.txt"),
            ("b.txt", "C:\\T\\", "b.txt"), ("link.txt", "C:\\T\\", "b.txt"),
            ("c.txt", "C:\\T\\sub\\", "sub/c.txt"),
            ("d.txt", "C:\\T\\sub\\deeper\\", "sub/deeper/d.txt")]


class FolderSourcesTest(unittest.TestCase):
    def package(self, cwd):
        with open(os.path.join(cwd, "pkg.exe"), "rb") as f:
            return read_package(f.read())

    def test_a_folder_packs_its_tree(self):
        forms = [('installer name "pkg.exe" extract "C:\\T\\"', 'file name "tree"'),
                 ('installer name "pkg.exe"', 'file name "tree\\" extract "C:\\T\\"')]
        for builder in BUILDERS:
            for installer, source in forms:
                with self.subTest(builder=builder.name, source=source):
                    cwd = fresh(os.path.join(SCRATCH, "folders", builder.name))
                    expected = make_tree(cwd)
                    out, status = builder.run([installer, source], cwd)
                    self.assertEqual((out, status), (CORRECT + "Build complete \n", 0))
                    entries = self.package(cwd).entries
                    self.assertEqual([(e.name, e.folder) for e in entries],
                                     [(name, folder) for name, folder, _ in expected])
                    for entry, (_, _, source_path) in zip(entries, expected):
                        with open(os.path.join(cwd, "tree", source_path), "rb") as f:
                            self.assertEqual(entry.data, f.read(), source_path)
                        self.assertEqual(entry.modified, MODIFIED, source_path)
                        # Wine shows dot files hidden, as Windows would keep them.
                        hidden = builder.name == "win32" and entry.name.startswith(".")
                        self.assertEqual(entry.attributes & HIDDEN, HIDDEN if hidden else 0)

    def test_an_empty_tree_is_not_found(self):
        for builder in BUILDERS:
            for source in ("none", "none\\"):
                with self.subTest(builder=builder.name, source=source):
                    cwd = fresh(os.path.join(SCRATCH, "folders", "empty-" + builder.name))
                    os.makedirs(os.path.join(cwd, "none", "inner"))
                    out, status = builder.run(
                        ['installer name "pkg.exe"', f'file name "{source}"'], cwd)
                    shown = source if builder.name == "win32" else source.replace("\\", "/")
                    self.assertEqual((out, status), (CORRECT + f"File not found  {shown}\n", 1))
                    self.assertFalse(os.path.exists(os.path.join(cwd, "pkg.exe")))

    def test_entry_rules_hold_for_every_file_of_a_tree(self):
        far, deep, level = "C:\\" + "f" * 200 + "\\", "d" * 200 + "/" + "e" * 60, "g" * 60
        cases = [  # the extract folder, files of the tree, the refusal
            ("C:\\T\\", ["A/x.txt", "a/x.txt"],
             "Error with file tree/a/x.txt\nsame target as tree/A/x.txt"),
            ("C:\\T\\", ["ok.txt", "sub/CON.txt"], "Error with file tree/sub/CON.txt"),
            ("C:\\T\\", ["sub./x.txt"], "Error with file tree/sub./x.txt"),
            (far, [level + "/x.txt"], "Path too long  %s%s\\" % (far, level)),
            ("C:\\T\\", [deep + "/x.txt"], "Path too long  tree/%s/" % deep),
        ]
        for folder, files, refusal in cases:
            with self.subTest(files=files[-1][:20]):
                cwd = fresh(os.path.join(SCRATCH, "folders", "rules"))
                for name in files:
                    write(os.path.join(cwd, "tree", name), b"x")
                out, status = BUILDERS[0].run(
                    [f'installer name "pkg.exe" extract "{folder}"', 'file name "tree"'], cwd)
                self.assertEqual((out, status), (CORRECT + refusal + "\n", 1))
                self.assertFalse(os.path.exists(os.path.join(cwd, "pkg.exe")))

    def test_back_slashes_separate_on_linux_too(self):
        cwd = fresh(os.path.join(SCRATCH, "folders", "back-slash"))
        make_tree(cwd)
        lines = ['installer name "pkg.exe" extract "C:\\T\\"', 'file name "tree\\sub\\*.txt"',
                 'file name "tree\\Z\\e.txt"', 'file name "tree\\sub\\deeper"']
        packages = []
        for builder in BUILDERS:
            out, status = builder.run(lines, cwd)
            self.assertEqual((out, status), (CORRECT + "Build complete \n", 0), builder.name)
            with open(os.path.join(cwd, "pkg.exe"), "rb") as f:
                packages.append(f.read())
        self.assertEqual([(e.name, e.folder) for e in read_package(packages[0]).entries],
                         [("c.txt", "C:\\T\\"), ("e.txt", "C:\\T\\"), ("d.txt", "C:\\T\\")])
        self.assertTrue(packages[0] == packages[1], "the builders' packages differ")


if __name__ == "__main__":
    unittest.main()
