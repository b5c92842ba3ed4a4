"""Installing the builder: the install rules under DESTDIR, the Debian package's
file list, its lintian verdict, and the builder run from an unpacked Debian
package, whose package then extracts under Wine. The manual page renders."""
import os
import subprocess
import sys
import unittest

from support.preamble import TOP, SCRATCH, WINE_RUN, SFXBUILD_WIN32, SFXBUILD_WIN64, BUILD_LINUX
from support.package_writer import wine_path
from support.scratch import fresh, write

VERSION = "1.0.0"
DEB_VERSION = VERSION + "-1"
INSTALLED = [
    "bin/sfxbuild",
    "share/doc/sfxkit/changelog.Debian.gz",
    "share/doc/sfxkit/copyright",
    "share/man/man1/sfxbuild.1.gz",
    "share/sfxkit/sfxbuild.exe",
    "share/sfxkit/win64/sfxbuild.exe",
    "share/sfxkit/examples/demo/demo.txt",
    "share/sfxkit/examples/demo/files/readme.txt",
    "share/sfxkit/examples/setup/setup.txt",
    "share/sfxkit/examples/setup/files/setup.cmd",
]


def run(*command, **kw):
    return subprocess.run(command, capture_output=True, check=True, timeout=600, **kw)


class InstallTest(unittest.TestCase):
    def test_install_honours_prefix_and_destdir(self):
        root = fresh(os.path.join(SCRATCH, "install", "destdir"))
        run("cmake", "--install", BUILD_LINUX, "--prefix", "/opt/sfx", env=dict(os.environ, DESTDIR=root))
        for path in INSTALLED:
            self.assertTrue(os.path.isfile(os.path.join(root, "opt/sfx", path)), path)
        for shipped, installed in ((SFXBUILD_WIN32, "sfxbuild.exe"),
                                   (SFXBUILD_WIN64, "win64/sfxbuild.exe")):
            with open(shipped, "rb") as f, \
                    open(os.path.join(root, "opt/sfx/share/sfxkit", installed), "rb") as g:
                self.assertTrue(f.read() == g.read(), installed)

    def test_debian_package_holds_the_files_and_its_builder_works(self):
        root = fresh(os.path.join(SCRATCH, "install", "deb"))
        run("cpack", "--config", os.path.join(BUILD_LINUX, "CPackConfig.cmake"),
            "-D", f"CPACK_OUTPUT_FILE_PREFIX={root}", "-B", os.path.join(root, "work"))
        deb = os.path.join(root, f"sfxkit_{DEB_VERSION}_amd64.deb")
        listing = run("dpkg-deb", "-c", deb).stdout.decode()
        names = sorted(line.split()[-1] for line in listing.splitlines()
                       if not line.startswith("d"))
        self.assertEqual([n for n in names if "examples" not in n], [
            "./usr/bin/sfxbuild", "./usr/share/doc/sfxkit/changelog.Debian.gz",
            "./usr/share/doc/sfxkit/copyright", "./usr/share/lintian/overrides/sfxkit",
            "./usr/share/man/man1/sfxbuild.1.gz", "./usr/share/sfxkit/sfxbuild.exe",
            "./usr/share/sfxkit/win64/sfxbuild.exe"])
        self.assertNotIn("build/", listing)
        fields = run("dpkg-deb", "-f", deb, "Package", "Version", "Architecture",
                     "Depends").stdout.decode()
        self.assertIn(f"Version: {DEB_VERSION}\n", fields)
        self.assertIn("Architecture: amd64\n", fields)
        self.assertIn("libc6", fields)
        self.assertIn("libstdc++6", fields)
        # Errors and warnings only: the informational tags are about the
        # toolchain's defaults and the examples' place.
        verdict = subprocess.run(["lintian", deb], capture_output=True, timeout=600)
        complaints = [line for line in verdict.stdout.decode().splitlines()
                      if line.startswith(("E:", "W:"))]
        self.assertEqual(complaints, [])
        self.assertEqual(verdict.returncode, 0, verdict.stdout)

        unpacked = os.path.join(root, "unpacked")
        run("dpkg-deb", "-x", deb, unpacked)
        work = fresh(os.path.join(root, "work", "try"))
        write(os.path.join(work, "files", "hello.txt"), b"hello from the deb")
        target = os.path.join(work, "installed")
        write(os.path.join(work, "hello.txt"),
              f'<installer>\n<name>\n"hello.exe"\n</name>\n<extract>\n"{wine_path(target)}\\"\n'
              f'</extract>\n</installer>\n<file>\n<name>\n"files/hello.txt"\n</name>\n</file>\n'
              .encode())
        built = run(os.path.join(unpacked, "usr", "bin", "sfxbuild"), "hello.txt", cwd=work)
        self.assertTrue(built.stdout.startswith(b"hello.exe: 1 file, "), built.stdout)
        ran = subprocess.run([WINE_RUN, os.path.join(work, "hello.exe")], cwd=work,
                             capture_output=True, timeout=300)
        self.assertEqual(ran.returncode, 0, ran.stdout)
        with open(os.path.join(target, "hello.txt"), "rb") as f:
            self.assertEqual(f.read(), b"hello from the deb")

    def test_manual_page_renders(self):
        page = os.path.join(TOP, "builder", "sfxbuild.1")
        done = subprocess.run(["man", "--warnings", "-l", page],
                              capture_output=True, timeout=60, env=dict(os.environ, MANWIDTH="80"))
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stderr, b"")
        text = done.stdout.decode()
        for heading in ("SYNOPSIS", "COMMANDS", "ELEMENTS", "EXIT STATUS", "EXAMPLE"):
            self.assertIn(heading, text)
        self.assertIn("--extract PACKAGE [DIR]", text)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
