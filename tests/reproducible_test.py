"""Clean builds in another folder give the shipped programs byte for byte, and
both builders give a compressed package byte for byte."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from support.preamble import SCRATCH, SFXBUILD_LINUX, SFXBUILD_WIN32, TOP, WINE_RUN
from support.scratch import fresh, noise, write

WINE_DLLS = "/usr/lib/i386-linux-gnu/wine/i386-windows"


def build(preset_args, binary_dir, targets):
    subprocess.run(["cmake", "-S", TOP, "-B", binary_dir] + preset_args,
                   check=True, capture_output=True)
    subprocess.run(["cmake", "--build", binary_dir, "-j", "4", "--target"] + targets,
                   check=True, capture_output=True)


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


class ReproducibleTest(unittest.TestCase):
    def test_win32_and_linux_programs(self):
        os.makedirs(SCRATCH, exist_ok=True)
        root = tempfile.mkdtemp(prefix="reproducible-", dir=SCRATCH)
        self.addCleanup(shutil.rmtree, root, True)
        out = os.path.join(root, "out")
        build(["-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(TOP, "cmake/mingw-i686.cmake"),
               "-DCMAKE_BUILD_TYPE=Release", "-DSFX_OUT_DIR=" + out],
              os.path.join(root, "win32"), ["sfxstub", "sfxbuild"])
        build(["-DCMAKE_BUILD_TYPE=Release", "-DSFX_OUT_DIR=" + out,
               "-DSFX_STUB=" + os.path.join(out, "win32/sfxstub.exe")],
              os.path.join(root, "linux"), ["sfxbuild"])
        for program in ("win32/sfxstub.exe", "win32/sfxbuild.exe", "linux/sfxbuild"):
            self.assertTrue(same_bytes(os.path.join(out, program),
                                       os.path.join(TOP, "out", program)), program)

    def test_both_builders_compress_alike(self):
        # Executables (the x86 filter tried), text, noise (stored) and an empty
        # file: whatever the platform and its number of threads, the same blocks.
        cwd = fresh(os.path.join(SCRATCH, "reproducible-compressed"))
        for name in ("kernel32.dll", "user32.dll", "comctl32.dll"):
            shutil.copy(os.path.join(WINE_DLLS, name), os.path.join(cwd, name))
        write(os.path.join(cwd, "docs", "manual.txt"),
              b"".join(b"section %d: the same words again\n" % i for i in range(200000)))
        write(os.path.join(cwd, "docs", "noise.bin"), noise(5 << 20, 1))
        write(os.path.join(cwd, "docs", "empty.txt"), b"")
        description = ['<installer>', '<name>', '"%s"', '</name>', '<compression>', '"lzma"',
                       '</compression>', '</installer>']
        for pattern in ("*.dll", "docs/*"):
            description += ['<file>', '<name>', '"%s"' % pattern, '</name>', '</file>']
        packages = {}
        for name, command in (("linux", [SFXBUILD_LINUX]), ("win32", [WINE_RUN, SFXBUILD_WIN32])):
            text = "\n".join(description).replace('"%s"', '"%s.exe"' % name, 1) + "\n"
            write(os.path.join(cwd, name + ".txt"), text.encode())
            done = subprocess.run(command + [name + ".txt"], cwd=cwd, capture_output=True,
                                  timeout=900)
            self.assertEqual(done.returncode, 0, done.stdout)
            with open(os.path.join(cwd, name + ".exe"), "rb") as f:
                packages[name] = f.read()
        self.assertIn(b"package/compression", packages["linux"])
        self.assertTrue(packages["linux"] == packages["win32"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
