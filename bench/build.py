"""Package building against cat: the builder writing a package of the same
bytes, timed beside `cat` of those bytes into one file, medians of three runs,
with the builder's peak memory. Goal: within 1.2x cat, memory flat in file size.
GNU cat copies with copy_file_range, inside the kernel; the builder moves every
byte through its 256 KiB block buffer."""
import os
import statistics
import subprocess
import sys
import time

TOP = os.environ.get("SFX_TOP", os.getcwd())
SCRATCH = os.path.join(os.environ.get("SFX_SCRATCH", os.path.join(TOP, "build", "bench")), "build")
BUILDER = os.path.join(TOP, "out", "linux", "sfxbuild")
RUNS = 3

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import datasets  # noqa: E402
from measure import Run  # noqa: E402


def timed(command, stdin=None, stdout=None):
    """Wall time and peak resident memory (KiB) of one run that must succeed."""
    run = Run(command, SCRATCH, stdin=stdin, stdout=stdout)
    if run.status:
        raise RuntimeError(f"{command[0]} failed: {run.errors}")
    return run.seconds, run.peak_kib


def run_builder(pattern):
    script = ('installer name "out.exe" extract "C:\\Bench\\"\n'
              'file name "%s"\nbuild\nexit\n' % pattern).encode()
    return timed([BUILDER], stdin=script, stdout=subprocess.DEVNULL)


def run_cat(files):
    with open(os.path.join(SCRATCH, "out.cat"), "wb") as out:
        return timed(["cat"] + files, stdout=out)


def main():
    os.makedirs(SCRATCH, exist_ok=True)
    print("%-24s %10s %10s %7s %14s" % ("package build", "sfxbuild", "cat", "ratio",
                                         "sfxbuild peak"))
    for name in datasets.names():
        if name == "1000x1MiB":
            continue  # the two extremes show the trend
        folder = datasets.make(name)
        files = datasets.files(folder)
        pattern = os.path.join(folder, "*.bin")
        run_builder(pattern)  # warm the page cache for both
        run_cat(files)
        builds, cats, peaks = [], [], []
        for _ in range(RUNS):
            seconds, peak = run_builder(pattern)
            builds.append(seconds)
            peaks.append(peak)
            cats.append(run_cat(files)[0])
        build, cat = statistics.median(builds), statistics.median(cats)
        print("%-24s %9.3fs %9.3fs %6.2fx %10d KiB" % (name, build, cat, build / cat, max(peaks)))
    for leftover in ("out.exe", "out.cat"):
        os.remove(os.path.join(SCRATCH, leftover))


if __name__ == "__main__":
    main()
