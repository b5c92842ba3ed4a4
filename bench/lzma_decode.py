"""Single-thread decode speed of our LZMA2 decoder against liblzma's on the
same 64 MiB of text-like and of binary-like data in 8 MiB blocks
(tests/tools/lzma_speed.cpp, native). Goal: ours at least as fast as liblzma.
Then the same under Wine with the decoder as the stub builds it (small, 32-bit)
against liblzma built for 32-bit Windows."""
import os
import subprocess
import sys

TOP = os.environ.get("SFX_TOP", os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SPEED = os.path.join(TOP, "build", "linux", "tests", "tools", "lzma_speed")
STUB_SPEED = os.path.join(TOP, "build", "win32", "tests", "tools", "lzma_speed.exe")
WINE_RUN = os.path.join(TOP, "tools", "wine-run")
GOAL = 1.0


def main():
    table = subprocess.run([SPEED], check=True, stdout=subprocess.PIPE, text=True).stdout
    print("lzma_decode: ours against liblzma, one thread, MiB/s of output")
    for line in table.splitlines():
        fields = line.split()
        try:
            ratio = float(fields[-1])
        except ValueError:
            print(f"{line}  goal")
            continue
        print(f"{line}  {'met' if ratio >= GOAL else 'MISSED'} (>= {GOAL})")
    table = subprocess.run([WINE_RUN, STUB_SPEED], check=True, stdout=subprocess.PIPE,
                           text=True).stdout
    print("lzma_decode: the stub's decoder under Wine against 32-bit liblzma, MiB/s of output")
    print(table, end="")


if __name__ == "__main__":
    sys.exit(main())
