"""Clean builds in another folder give the shipped programs byte for byte."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from support.preamble import SCRATCH, TOP

JOBS = os.environ.get("JOBS", "4")  # make's


def build(preset_args, binary_dir, targets):
    subprocess.run(["cmake", "-S", TOP, "-B", binary_dir] + preset_args,
                   check=True, capture_output=True)
    subprocess.run(["cmake", "--build", binary_dir, "-j", JOBS, "--target"] + targets,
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


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
