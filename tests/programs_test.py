"""The three shipped programs exist, run, and the stub imports only two DLLs."""
import os
import subprocess
import sys
import unittest

import pefile

from support.preamble import WINE_RUN, SFXBUILD_LINUX, SFXBUILD_WIN32, STUB


class ProgramsTest(unittest.TestCase):
    def test_linux_builder_ends_at_end_of_input(self):
        done = subprocess.run([SFXBUILD_LINUX], input=b"",
                              capture_output=True, timeout=30)
        self.assertEqual(done.returncode, 0)

    def test_windows_builder_runs(self):
        done = subprocess.run([WINE_RUN, SFXBUILD_WIN32],
                              input=b"exit\n", capture_output=True, timeout=120)
        self.assertEqual(done.returncode, 0)

    def test_stub_imports_only_system_dlls(self):
        pe = pefile.PE(STUB)
        dlls = sorted(entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT)
        self.assertTrue(set(dlls) <= {"kernel32.dll", "msvcrt.dll"}, dlls)
        self.assertEqual(pe.FILE_HEADER.Machine, 0x14C)
        self.assertEqual(pe.FILE_HEADER.TimeDateStamp, 0)

    def test_stub_stays_within_24_kib(self):
        self.assertLessEqual(os.path.getsize(STUB), 24 * 1024)

    def test_unpackaged_stub_header_is_zero(self):
        with open(STUB, "rb") as f:
            self.assertEqual(f.read(40)[28:40], bytes(12))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
