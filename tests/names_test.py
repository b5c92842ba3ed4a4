"""Names outside ASCII from the file system to the target: both builders pack
them in UTF-8, the stub under Wine writes exactly those names (with
their bytes and times), and `--list` and `--extract` show and write them too."""
import os
import subprocess
import unittest

from support.preamble import SCRATCH, WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32
from support.package_writer import wine_path
from support.scratch import fresh, write

LINUX = [SFXBUILD_LINUX]
WIN32 = [WINE_RUN, SFXBUILD_WIN32]
MODIFIED = 1650000000  # 2022-04-15 05:20:00 UTC

# The Windows builder reads names through the wide calls: 日本, which Wine's
# ANSI code page (1252) has no bytes for, comes through as well.
NAMES = ["café.txt", "naïve résumé.txt", "日本.txt"]
BUILDERS = [("linux", LINUX, NAMES, "Données"), ("win32", WIN32, NAMES, "Données")]


class NamesTest(unittest.TestCase):
    def build(self, builder, names, folder, root):
        for i, name in enumerate(names):
            path = write(os.path.join(root, "src", name), ("%d:%s\n" % (i, name)).encode() * 50)
            os.utime(path, (MODIFIED + i, MODIFIED + i))
        os.makedirs(os.path.join(root, "out"))  # the stub makes the last level only
        target = wine_path(os.path.join(root, "out", folder)) + "\\"
        script = ('installer name "setup.exe" extract "%s"\nfile name "src\\*.txt"\nbuild\nexit\n'
                  % target).encode("utf-8" if builder is LINUX else "cp850")
        if builder is LINUX:
            script = script.replace(b"src\\*", b"src/*")
        done = subprocess.run(builder, input=script, cwd=root, capture_output=True, timeout=300)
        self.assertIn(b"Build complete ", done.stdout, done.stdout)
        return os.path.join(root, "setup.exe")

    def expect_files(self, folder, names):
        self.assertEqual(sorted(os.listdir(folder)), sorted(names))
        for i, name in enumerate(names):
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                self.assertEqual(f.read(), ("%d:%s\n" % (i, name)).encode() * 50, name)
            self.assertEqual(int(os.stat(path).st_mtime), MODIFIED + i, name)

    def test_names_reach_the_target_as_they_were(self):
        for label, builder, names, folder in BUILDERS:
            with self.subTest(builder=label):
                root = fresh(os.path.join(SCRATCH, "names", label))
                package = self.build(builder, names, folder, root)
                ran = subprocess.run([WINE_RUN, package], cwd=root, capture_output=True,
                                     timeout=300)
                self.assertEqual(ran.returncode, 0, ran.stdout)
                self.expect_files(os.path.join(root, "out", folder), names)

    def test_list_and_extract_show_the_names(self):
        for label, builder, names, folder in BUILDERS:
            with self.subTest(builder=label):
                root = fresh(os.path.join(SCRATCH, "names", "inspect-" + label))
                package = self.build(builder, names, folder, root)
                listed = subprocess.run(LINUX + ["--list", package], capture_output=True,
                                        timeout=60)
                self.assertEqual(listed.returncode, 0, listed.stderr)
                text = listed.stdout.decode("utf-8")
                for name in names:
                    self.assertIn("%s\\%s" % (folder, name), text)
                self.assertIn("check ok", text)
                into = os.path.join(root, "extracted")
                done = subprocess.run(LINUX + ["--extract", package, into], capture_output=True,
                                      timeout=60)
                self.assertEqual(done.returncode, 0, done.stderr)
                drive_free = os.path.join(into, "Z", *wine_path(root)[3:].split("\\"))
                self.expect_files(os.path.join(drive_free, "out", folder), names)

    def test_windows_save_keeps_ansi_unless_a_name_needs_more(self):
        # Earlier builders saved in the ANSI code page; only a text that page
        # cannot hold is saved as UTF-8, so nothing is lost either way.
        cases = [("café", "café".encode("cp1252")), ("日本", "日本".encode("utf-8"))]
        for product, saved in cases:
            with self.subTest(product=product):
                root = fresh(os.path.join(SCRATCH, "names", "save"))
                write(os.path.join(root, "in.txt"),
                      ('<product>\n<name>\n"%s"\n</name>\n</product>\n' % product).encode())
                script = b'open "in.txt"\nsave "out.txt"\nexit\n'
                done = subprocess.run(WIN32, input=script, cwd=root, capture_output=True,
                                      timeout=300)
                self.assertEqual(done.returncode, 0, done.stdout)
                with open(os.path.join(root, "out.txt"), "rb") as f:
                    self.assertIn(b'"' + saved + b'"', f.read())


if __name__ == "__main__":
    unittest.main()
