"""Clean builds in another folder give the shipped programs byte for byte, and
the three builders (Linux, 32-bit and 64-bit Windows) give one package byte
for byte from one saved description, compressed or not, with a product's
texts or without, with the rights the manifest asks for."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from support.package_reader import read_package
from support.preamble import SCRATCH, TOP, WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32, SFXBUILD_WIN64
from support.scratch import fresh, noise, write

WINE_DLLS = "/usr/lib/i386-linux-gnu/wine/i386-windows"

# Back slashes as on Windows, names outside ASCII and outside Wine's ANSI code
# page, a wildcard and a folder's tree.
DESCRIPTION = """<installer>
<name>
"pkg.exe"
</name>
<extract>
"C:\\Données\\"
</extract>
</installer>
<file>
<name>
"src\\*.txt"
</name>
</file>
<file>
<name>
"src"
</name>
<extract>
"C:\\Tree\\"
</extract>
</file>
"""

JOBS = os.environ.get("JOBS", "4")  # make's


def with_product(texts, description=DESCRIPTION):
    """description with a product of `texts`, (word, value) pairs."""
    values = "".join(f'<{word}>\n"{value}"\n</{word}>\n' for word, value in texts)
    return description.replace("</installer>\n", "</installer>\n<product>\n" + values +
                               "</product>\n", 1)


def with_rights(level):
    """DESCRIPTION whose installer asks for `level` in the package's manifest."""
    return DESCRIPTION.replace("</installer>\n", f'<rights>\n"{level}"\n</rights>\n'
                               "</installer>\n", 1)


def build(preset_args, binary_dir, targets):
    subprocess.run(["cmake", "-S", TOP, "-B", binary_dir] + preset_args,
                   check=True, capture_output=True)
    subprocess.run(["cmake", "--build", binary_dir, "-j", JOBS, "--target"] + targets,
                   check=True, capture_output=True)


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


class ReproducibleTest(unittest.TestCase):
    def test_windows_and_linux_programs(self):
        os.makedirs(SCRATCH, exist_ok=True)
        root = tempfile.mkdtemp(prefix="reproducible-", dir=SCRATCH)
        self.addCleanup(shutil.rmtree, root, True)
        out = os.path.join(root, "out")
        build(["-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(TOP, "cmake/mingw-i686.cmake"),
               "-DCMAKE_BUILD_TYPE=Release", "-DSFX_OUT_DIR=" + out],
              os.path.join(root, "win32"), ["sfxstub", "sfxbuild"])
        build(["-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(TOP, "cmake/mingw-x86-64.cmake"),
               "-DCMAKE_BUILD_TYPE=Release", "-DSFX_OUT_DIR=" + out],
              os.path.join(root, "win64"), ["sfxbuild"])
        build(["-DCMAKE_BUILD_TYPE=Release", "-DSFX_OUT_DIR=" + out,
               "-DSFX_STUB=" + os.path.join(out, "win32/sfxstub.exe")],
              os.path.join(root, "linux"), ["sfxbuild"])
        for program in ("win32/sfxstub.exe", "win32/sfxbuild.exe", "win64/sfxbuild.exe",
                        "linux/sfxbuild"):
            self.assertTrue(same_bytes(os.path.join(out, program),
                                       os.path.join(TOP, "out", program)), program)


class SameSourcesTest(unittest.TestCase):
    def packages(self, root, arguments=()):
        """The package each builder makes of root/description.txt."""
        packages = []
        for command in ([SFXBUILD_LINUX], [WINE_RUN, SFXBUILD_WIN32], [WINE_RUN, SFXBUILD_WIN64]):
            done = subprocess.run(command + list(arguments) + ["description.txt"], cwd=root,
                                  capture_output=True, timeout=900)
            self.assertEqual(done.returncode, 0, done.stdout)
            with open(os.path.join(root, "pkg.exe"), "rb") as f:
                packages.append(f.read())
            os.remove(os.path.join(root, "pkg.exe"))
        return packages

    def assertSame(self, packages):
        for builder, package in zip(("32-bit Windows", "64-bit Windows"), packages[1:]):
            self.assertTrue(package == packages[0], f"the {builder} builder's package differs")

    def sources(self, root, description=DESCRIPTION):
        for i, name in enumerate(["日本.txt", "café.txt", "a.txt", "sub/ü/b.txt", "sub/c.bin"]):
            path = write(os.path.join(root, "src", name), name.encode() * (i + 1))
            os.utime(path, (1650000000 + i, 1650000000 + i))
        write(os.path.join(root, "description.txt"), description.encode())

    def test_the_builders_write_one_package(self):
        root = fresh(os.path.join(SCRATCH, "same-sources"))
        self.sources(root)
        packages = self.packages(root)
        self.assertIn("C:\\Tree\\sub\\ü\\".encode(), packages[0])
        self.assertIn("日本.txt".encode(), packages[0])
        self.assertSame(packages)

    def test_the_builders_write_the_product_alike(self):
        # The stub copy's version resource, rewritten with the product's
        # texts: the same bytes whatever the system's own resource writer
        # would lay out, for texts outside ASCII and Wine's ANSI code page too.
        products = (
            ("ascii", [("name", "Demo App"), ("version", "1.2.3"), ("company", "Example")]),
            ("non-ascii", [("name", "Démo 日本 📦"), ("version", "65535.65535.1.1"),
                           ("company", "Société Ünïcode")]),
        )
        for what, texts in products:
            with self.subTest(product=what):
                root = fresh(os.path.join(SCRATCH, "same-sources-product", what))
                self.sources(root, with_product(texts))
                packages = self.packages(root)
                for _, value in texts:
                    self.assertIn(value.encode("utf-16-le"), packages[0], value)
                self.assertSame(packages)

    def test_the_builders_write_the_rights_alike(self):
        # The stub copy's manifest, rewritten for the level, alone and beside
        # a product's version resource.
        for level, product in (("requireAdministrator", False), ("highestAvailable", True)):
            with self.subTest(rights=level, product=product):
                root = fresh(os.path.join(SCRATCH, "same-sources-rights", level))
                description = with_rights(level)
                if product:
                    description = with_product([("name", "Demo App"), ("version", "2.0")],
                                               description)
                self.sources(root, description)
                packages = self.packages(root)
                self.assertIn(level.encode(), packages[0])
                self.assertSame(packages)

    def test_the_builders_compress_alike(self):
        # Executables (the x86 filter tried), text, noise (stored) and empty
        # files, in blocks of their own: the same blocks from the builders,
        # whatever their number of threads.
        root = fresh(os.path.join(SCRATCH, "same-sources-compressed"))
        self.sources(root)
        os.makedirs(os.path.join(root, "src", "bin"))
        for name in ("comctl32.dll", "kernel32.dll", "user32.dll"):
            shutil.copy(os.path.join(WINE_DLLS, name), os.path.join(root, "src", "bin", name))
        write(os.path.join(root, "src", "docs", "manual.txt"),
              b"".join(b"section %d: the same words again\n" % i for i in range(200000)))
        write(os.path.join(root, "src", "docs", "noise.bin"), noise(5 << 20, 1))
        write(os.path.join(root, "src", "docs", "empty.txt"), b"")
        packages = self.packages(root, ["--compression", "lzma"])
        self.assertIn(("package/compression", "lzma2-x86-2"), read_package(packages[0]).settings)
        self.assertSame(packages)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
