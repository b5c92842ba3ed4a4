"""Folder sources: the builders packing 100,000 small files of a tree of 10,000
folders against the same number in one flat folder, named as a folder and as
a pattern, per file, medians of three runs; the Windows builder under Wine.
A tree should cost what a flat folder does: the walk lists each folder once
and asks nothing more of a file."""
import os
import shutil
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import datasets  # noqa: E402
from measure import Run, wine_path  # noqa: E402

TOP = os.environ.get("SFX_TOP", os.getcwd())
LINUX = [os.path.join(TOP, "out", "linux", "sfxbuild")]
WIN32 = [os.path.join(TOP, "tools", "wine-run"), os.path.join(TOP, "out", "win32", "sfxbuild.exe")]
SCRATCH = os.path.join(datasets.scratch(), "tree")
RUNS = 3
FILES, FOLDERS, SIZE = 100000, 10000, 100
GOAL = 1.5  # a tree's cost per file at most this times the flat folder's


def make():
    """`flat/` and `tree/` (100 folders of 99 each, ten files in every one), made once."""
    root = os.path.join(datasets.scratch(), "datasets", "tree-%d" % FILES)
    marker = os.path.join(root, "complete")
    stamp = f"{FILES} {FOLDERS} {SIZE}\n"
    if os.path.exists(marker) and open(marker).read() == stamp:
        return root
    shutil.rmtree(root, ignore_errors=True)
    body = b"x" * SIZE
    flat = os.path.join(root, "flat")
    os.makedirs(flat, exist_ok=True)
    for i in range(FILES):
        with open(os.path.join(flat, f"f{i:06d}.bin"), "wb") as f:
            f.write(body)
    per = FILES // FOLDERS
    made = 0
    for top in range(100):
        for inner in [None] + list(range(FOLDERS // 100 - 1)):
            folder = os.path.join(root, "tree", f"d{top:02d}")
            if inner is not None:
                folder = os.path.join(folder, f"e{inner:02d}")
            os.makedirs(folder, exist_ok=True)
            for i in range(per):
                with open(os.path.join(folder, f"f{i:02d}.bin"), "wb") as f:
                    f.write(body)
            made += 1
    assert made == FOLDERS
    with open(marker, "w") as f:
        f.write(stamp)
    return root


def build(builder, root, source):
    out = os.path.join(SCRATCH, "out.exe")
    if os.path.exists(out):
        os.remove(out)
    named = wine_path(out) if builder is WIN32 else out
    script = ('installer name "%s" extract "C:\\Bench\\"\nfile name "%s"\nbuild\nexit\n'
              % (named, source)).encode()
    run = Run(builder, root, stdin=script)
    if run.status or "Build complete" not in run.output:
        raise RuntimeError(f"{source}: {run.output[-300:]}")
    return run.seconds, run.peak_kib


def main():
    os.makedirs(SCRATCH, exist_ok=True)
    root = make()
    rows = [(LINUX, "linux", "flat, pattern", "flat/*"), (LINUX, "linux", "flat, folder", "flat"),
            (LINUX, "linux", "tree, folder", "tree"), (WIN32, "win32", "flat, folder", "flat"),
            (WIN32, "win32", "tree, folder", "tree")]
    print("tree: %d files of %d bytes, flat or in %d folders, medians of %d" % (
        FILES, SIZE, FOLDERS, RUNS))
    print("%-7s %-14s %9s %12s %12s %7s" % ("builder", "source", "build", "per file", "peak",
                                           "ratio"))
    flat = {}
    for builder, name, label, source in rows:
        build(builder, root, source)  # warms the page cache and the folders
        runs = [build(builder, root, source) for _ in range(RUNS)]
        seconds = statistics.median(s for s, _ in runs)
        per_file = seconds / FILES
        flat.setdefault(name, per_file)
        ratio = per_file / flat[name]
        verdict = "" if label.startswith("flat") else ("ok" if ratio <= GOAL else "MISSED")
        print("%-7s %-14s %8.3fs %9.2f us %8d KiB %6.2fx %s" % (
            name, label, seconds, per_file * 1e6, max(p for _, p in runs), ratio, verdict))
    os.remove(os.path.join(SCRATCH, "out.exe"))


if __name__ == "__main__":
    main()
