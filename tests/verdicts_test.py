"""The package reader against the real stub under Wine, on packages whose data
areas come from the fuzz seeds: --verify says "ok" (or "no check") only for a
package the stub installs completely, for one it calls damaged or truncated
the stub writes nothing, and one without package data is the stub alone."""
import os
import shutil
import struct
import subprocess
import unittest

import pefile

from support.package_writer import wine_path
from support.preamble import SCRATCH, SFXBUILD_LINUX, STUB, TOP, WINE_RUN

HEADER_OFFSET, HEADER = 28, struct.Struct("<3I")
ENTRY, PATH_ROOM = 544, 260
SEED_FOLDERS = ["inspect", "package", "extract"]
MOST_ENTRIES, MOST_BYTES = 64, 1 << 20  # what one case may ask of the run


def field(raw):
    return raw.split(b"\0", 1)[0]


def stays_inside(text):
    """A folder or name that writes below the run's folder: relative, no "..", no drive."""
    return not text.startswith((b"\\", b"/")) and b".." not in text and b":" not in text


def on_the_stub(seed, stub):
    """The seed's data area behind the real stub, its header moved with it and its
    PE checksum made right, as a package we build has it; None when the package
    would write outside its folder or ask too much of the run."""
    data_offset, settings_size, entries_size = (
        HEADER.unpack_from(seed, HEADER_OFFSET) if len(seed) >= HEADER_OFFSET + HEADER.size
        else (0, 0, 0))
    area = seed[data_offset:] if data_offset else b""
    entries_at = settings_size
    count = entries_size // ENTRY
    if count > MOST_ENTRIES or len(area) > MOST_BYTES:
        return None
    for i in range(count):
        entry = area[entries_at + i * ENTRY:entries_at + (i + 1) * ENTRY]
        if len(entry) < ENTRY:
            break
        if not (stays_inside(field(entry[:PATH_ROOM])) and
                stays_inside(field(entry[PATH_ROOM:2 * PATH_ROOM]))):
            return None
    if data_offset == 0:
        settings_size = entries_size = 0
    package = bytearray(stub + area)
    HEADER.pack_into(package, HEADER_OFFSET, len(stub) if data_offset else 0, settings_size,
                     entries_size)
    image = pefile.PE(data=bytes(package), fast_load=True)
    image.OPTIONAL_HEADER.CheckSum = image.generate_checksum()
    return image.write()


class VerdictsTest(unittest.TestCase):
    def test_the_reader_and_the_stub_agree(self):
        root = os.path.join(SCRATCH, "verdicts")
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(root)
        with open(STUB, "rb") as f:
            stub = f.read()
        cases = []
        for folder in SEED_FOLDERS:
            seeds = os.path.join(TOP, "tests", "fuzz", folder)
            for name in sorted(os.listdir(seeds)):
                with open(os.path.join(seeds, name), "rb") as f:
                    package = on_the_stub(f.read(), stub)
                if package is not None:
                    cases.append(self.prepare(os.path.join(root, f"{folder}-{name}"), package))
        self.assertGreater(len(cases), 0, "no seed could be run")
        self.run_all(root, cases)
        for case in cases:
            with self.subTest(seed=os.path.basename(case)):
                self.judge(case)

    @staticmethod
    def prepare(case, package):
        os.makedirs(os.path.join(case, "run"))
        with open(os.path.join(case, "setup.exe"), "wb") as f:
            f.write(package)
        return case

    @staticmethod
    def run_all(root, cases):
        """Every package in its own empty folder, in one Wine session: a start
        of Wine costs far more than a package's run."""
        lines = ["@echo off"]
        for case in cases:
            here = wine_path(case)
            lines += [f'cd /d "{here}\\run"', f'"{here}\\setup.exe" > "{here}\\said.txt"',
                      f'echo exit %ERRORLEVEL% > "{here}\\code.txt"']
        script = os.path.join(root, "run.bat")
        with open(script, "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        subprocess.run([WINE_RUN, "cmd", "/c", wine_path(script)], capture_output=True,
                       timeout=600)

    def judge(self, case):
        path = os.path.join(case, "setup.exe")
        verified = subprocess.run([SFXBUILD_LINUX, "--verify", path], capture_output=True,
                                  timeout=60)
        verdict = verified.stdout.decode("utf-8", "replace").strip()[len(path) + 2:]
        with open(os.path.join(case, "code.txt")) as f:
            code = int(f.read().split()[1])
        with open(os.path.join(case, "said.txt"), "rb") as f:
            said = f.read().decode("latin-1")
        if verdict in ("ok", "no check"):
            self.assertEqual(code, 0, f"reader: {verdict}; stub: {said}")
        elif verdict == "not a package (no package data)":
            # The stub alone: it runs as it always has, writing nothing.
            self.assertEqual((code, said), (0, ""))
            self.assertEqual(os.listdir(os.path.join(case, "run")), [])
        else:
            self.assertEqual(code, 1, f"reader: {verdict}; stub: {said}")
            self.assertEqual(os.listdir(os.path.join(case, "run")), [],
                             f"reader: {verdict}; stub: {said}")


if __name__ == "__main__":
    unittest.main()
