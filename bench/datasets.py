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


# ---- a real application ------------------------------------------------------
# Files of this machine as an application ships them: Windows DLLs (those Wine
# installs), a documentation tree and images, most of them already compressed.
APPLICATION_SOURCES = [  # (folder in the dataset, where from, which names, at most bytes)
    ("bin", "/usr/lib/i386-linux-gnu/wine/i386-windows", None, 150 << 20),
    ("bin64", "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows", None, 30 << 20),
    ("doc", "/usr/share/doc", None, 150 << 20),
    ("images", "/usr/share", (".png", ".jpg", ".jpeg", ".gif"), 40 << 20),
]
WINDOWS_REFUSES = set('<>:"/\\|?*') | {chr(c) for c in range(32)}
DEVICE_NAMES = {"CON", "PRN", "AUX", "NUL"} | {f"{d}{i}" for d in ("COM", "LPT") for i in range(10)}


def _windows_name(name):
    stem = name.split(".")[0].upper()
    return (not WINDOWS_REFUSES.intersection(name) and not name.endswith((".", " "))
            and stem not in DEVICE_NAMES and name.isascii())


def _application_files(source, suffixes, limit):
    """(relative folder, path) of regular files under source, in walk order."""
    taken, total = [], 0
    for folder, subfolders, names in os.walk(source):
        subfolders.sort()
        if not all(_windows_name(part) for part in os.path.relpath(folder, source).split(os.sep)
                   if part != "."):
            subfolders.clear()
            continue
        seen = set()
        for name in sorted(names):
            path = os.path.join(folder, name)
            if (os.path.islink(path) or not os.path.isfile(path) or not _windows_name(name)
                    or name.upper() in seen or (suffixes and not name.endswith(suffixes))):
                continue
            size = os.path.getsize(path)
            if total + size > limit:
                return taken
            seen.add(name.upper())
            taken.append((os.path.relpath(folder, source), path))
            total += size
    return taken


def application():
    """The folder of the "real application" dataset, copied once under the scratch folder."""
    root = os.path.join(scratch(), "datasets", "application")
    folder = os.path.join(root, "app")
    marker = os.path.join(root, "complete")
    plan = []
    for target, source, suffixes, limit in APPLICATION_SOURCES:
        if os.path.isdir(source):
            plan += [(os.path.join(target, sub), path)
                     for sub, path in _application_files(source, suffixes, limit)]
    stamp = "%d %d\n" % (len(plan), sum(os.path.getsize(p) for _, p in plan))
    if os.path.exists(marker):
        with open(marker) as f:
            if f.read() == stamp:
                return folder
    shutil.rmtree(root, ignore_errors=True)
    for sub, path in plan:
        os.makedirs(os.path.join(folder, os.path.normpath(sub)), exist_ok=True)
        shutil.copyfile(path, os.path.join(folder, os.path.normpath(sub), os.path.basename(path)))
    with open(marker, "w") as f:
        f.write(stamp)
    return folder


def tree(folder):
    """(relative folder, [file names]) of every folder holding files, in walk order."""
    out = []
    for at, subfolders, names in os.walk(folder):
        subfolders.sort()
        if names:
            out.append((os.path.relpath(at, folder), sorted(names)))
    return out
