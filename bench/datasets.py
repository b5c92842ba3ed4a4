"""Benchmark datasets, made once with a fixed seed under $SFX_SCRATCH/datasets
and reused while their marker says they are complete."""
import os
import random
import shutil

SEED = 20261222
CHUNK = 16 << 20

# name: (file count, bytes per file)
SHAPES = {
    "1x1GiB": (1, 1 << 30),
    "1000x1MiB": (1000, 1 << 20),
    "10000x4KiB": (10000, 4 << 10),
}


def scratch():
    return os.environ.get("SFX_SCRATCH") or os.path.join(
        os.environ.get("SFX_TOP", os.getcwd()), "build", "bench")


def names(large=None):
    """Dataset names in run order; the 1 GiB one unless SFX_BENCH_LARGE=0."""
    if large is None:
        large = os.environ.get("SFX_BENCH_LARGE", "1") != "0"
    return [n for n in SHAPES if large or n != "1x1GiB"]


def _write_random(path, size, rng):
    with open(path, "wb") as out:
        left = size
        while left:
            step = min(left, CHUNK)
            out.write(rng.randbytes(step))
            left -= step


def make(name):
    """The folder holding dataset `name` (files only, no subfolders)."""
    count, size = SHAPES[name]
    root = os.path.join(scratch(), "datasets", name)
    folder = os.path.join(root, "files")
    marker = os.path.join(root, "complete")
    stamp = f"{SEED} {count} {size}\n"
    if os.path.exists(marker):
        with open(marker) as f:
            if f.read() == stamp:
                return folder
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(folder)
    rng = random.Random(f"{SEED}/{name}")
    for i in range(count):
        _write_random(os.path.join(folder, f"f{i:05d}.bin"), size, rng)
    with open(marker, "w") as f:
        f.write(stamp)
    return folder


def files(folder):
    """The dataset's file paths in name order."""
    return [os.path.join(folder, n) for n in sorted(os.listdir(folder))]


def payload(folder):
    return sum(os.path.getsize(p) for p in files(folder))
