"""Extraction speed of the stub under Wine against a plain 32-bit program under
Wine that copies the same files in 256 KiB blocks (tests/tools/block_copy.c),
with the package's check included; and the stub's size. Packages: one file of
1 GiB, 1000 files of 1 MiB, 10,000 files of 4 KiB, and the application tree of
real files (datasets.py), folders and all. With SFX_BENCH_STUB_BEFORE
naming an older stub, its times stand beside, measured in the same run."""
import os
import shutil
import statistics
import sys

TOP = os.environ.get("SFX_TOP", os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRATCH = os.path.join(os.environ.get("SFX_SCRATCH", os.path.join(TOP, "build", "bench")),
                       "extract")
sys.path.insert(0, os.path.join(TOP, "tests", "support"))
from package_writer import PackedFile, wine_path, write_package  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import datasets  # noqa: E402
from measure import Run  # noqa: E402

WINE_RUN = os.path.join(TOP, "tools", "wine-run")
STUB = os.path.join(TOP, "out", "win32", "sfxstub.exe")
BLOCK_COPY = os.path.join(TOP, "build", "win32", "tests", "tools", "block_copy.exe")
BEFORE = os.environ.get("SFX_BENCH_STUB_BEFORE")
RUNS = 3
GOALS = {"1x1GiB": 1.3, "1000x1MiB": 1.3, "10000x4KiB": 1.0,
         "application": 1.3}  # at most, times the block copy


def timed(command, cwd):
    # Each run starts with nothing dirty: writing back the packages or an earlier
    # run's files would slow whichever ran next.
    os.sync()
    run = Run(command, cwd)
    if run.status:
        raise RuntimeError(f"{command[-1]} failed: {run.output[-300:]}")
    return run.seconds


def extraction(stub, source, work, label):
    """A package of the dataset from `stub`, extracting into work/label; the
    command and the folder to clear before each run."""
    target = os.path.join(work, label)
    entries = [PackedFile(os.path.basename(path), wine_path(os.path.join(target, rel)) + "\\", path)
               for rel, paths in datasets.folders(source) for path in paths]
    package = write_package(stub, os.path.join(work, label + ".exe"), entries, check=True)
    return [WINE_RUN, package], target


def measure(name):
    source = datasets.make(name)
    work = os.path.join(SCRATCH, name)
    os.makedirs(work, exist_ok=True)
    copy_target = os.path.join(work, "copy")
    runs = {"stub": extraction(STUB, source, work, "stub"),
            "copy": ([WINE_RUN, BLOCK_COPY, wine_path(source), wine_path(copy_target)],
                     copy_target)}
    if BEFORE:
        runs["before"] = extraction(BEFORE, source, work, "before")
    times = {label: [] for label in runs}
    for _ in range(RUNS):
        for label, (command, target) in runs.items():
            shutil.rmtree(target, ignore_errors=True)
            times[label].append(timed(command, work))
    for label, (command, target) in runs.items():
        shutil.rmtree(target, ignore_errors=True)
        if label != "copy":
            os.remove(command[-1])
    stub, copy = statistics.median(times["stub"]), statistics.median(times["copy"])
    verdict = "met" if stub / copy <= GOALS[name] else "MISSED"
    row = (f"{name:<12} {stub:9.3f} s {copy:9.3f} s {stub / copy:7.2f} "
           f"{GOALS[name]:5.1f} {verdict:<6}")
    if BEFORE:
        before = statistics.median(times["before"])
        row += f" {before:9.3f} s {before / copy:7.2f}"
    print(row)


def main():
    os.makedirs(SCRATCH, exist_ok=True)
    empty = os.path.join(SCRATCH, "empty.exe")
    shutil.copyfile(STUB, empty)
    timed([WINE_RUN, empty], SCRATCH)  # starts the prefix's wineserver
    start = statistics.median(timed([WINE_RUN, empty], SCRATCH) for _ in range(RUNS))
    print("extract: stub under Wine, check included, against a 256 KiB block copy under Wine;"
          " medians of", RUNS)
    print(f"stub size    {os.path.getsize(STUB)} bytes (limit 27648)")
    print(f"empty package{start:9.3f} s   (Wine start-up)")
    print("application:", datasets.summary(datasets.make(datasets.APPLICATION)))
    header = (f"{'package':<12} {'stub':>11} {'block copy':>11} {'ratio':>7} {'goal':>5} "
              f"{'':<6}")
    if BEFORE:
        header += f" {'stub before':>11} {'ratio':>7}"
    print(header)
    for name in datasets.names() + [datasets.APPLICATION]:
        measure(name)


if __name__ == "__main__":
    main()
