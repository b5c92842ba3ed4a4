"""Extraction speed of the stub under Wine against `cp -r` of the same files,
and the stub's size. Packages: one file of 1 GiB, and 10,000 files of 4 KiB.
Wine's own xcopy of the files, run once, shows what creating files under Wine
costs by itself."""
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
RUNS = 3


def timed(command, cwd):
    run = Run(command, cwd)
    if run.status:
        raise RuntimeError(f"{command[-1]} failed: {run.output[-300:]}")
    return run.seconds


def measure(name):
    source = datasets.make(name)
    files = [os.path.basename(path) for path in datasets.files(source)]
    work = os.path.join(SCRATCH, name)
    os.makedirs(work, exist_ok=True)
    target = os.path.join(work, "out")
    package = os.path.join(work, "setup.exe")
    entries = [PackedFile(f, wine_path(target) + "\\", os.path.join(source, f)) for f in files]
    write_package(STUB, package, entries)
    copy = os.path.join(work, "copy")
    stub_times, copy_times = [], []
    for _ in range(RUNS):
        shutil.rmtree(target, ignore_errors=True)
        stub_times.append(timed([WINE_RUN, package], work))
        shutil.rmtree(copy, ignore_errors=True)
        copy_times.append(timed(["cp", "-r", source, copy], work))
    shutil.rmtree(copy, ignore_errors=True)
    xcopy = timed([WINE_RUN, "xcopy", "/q", "/i", wine_path(source), wine_path(copy)], work)
    shutil.rmtree(target, ignore_errors=True)
    shutil.rmtree(copy, ignore_errors=True)
    os.remove(package)
    stub, cp = statistics.median(stub_times), statistics.median(copy_times)
    print(f"{name:<22} {stub:9.3f} s {cp:9.3f} s {stub / cp:7.2f} {xcopy:11.3f} s")


def main():
    os.makedirs(SCRATCH, exist_ok=True)
    empty = os.path.join(SCRATCH, "empty.exe")
    shutil.copyfile(STUB, empty)
    timed([WINE_RUN, empty], SCRATCH)  # starts the prefix's wineserver
    start = statistics.median(timed([WINE_RUN, empty], SCRATCH) for _ in range(RUNS))
    print("extract: stub under Wine against cp -r, medians of", RUNS)
    print(f"stub size              {os.path.getsize(STUB)} bytes (goal < 27648, limit 65536)")
    print(f"empty package          {start:9.3f} s   (Wine start-up)")
    print(f"{'package':<22} {'stub':>11} {'cp -r':>11} {'ratio':>7} {'wine xcopy':>13}")
    for name in datasets.names():
        if name != "1000x1MiB":  # the two extremes show the trend
            measure(name)


if __name__ == "__main__":
    main()
