"""Benchmark datasets, made once under $SFX_SCRATCH/datasets and reused while
their marker says they are complete: random files from a fixed seed, and
"application", a tree of real files from this machine (Wine's Windows programs
and libraries, documentation, manual pages, images) as an application's
installation holds them, remade when the machine's files change."""
import glob
import hashlib
import os
import random
import shutil
import stat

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


APPLICATION = "application"


def names(large=None):
    """The flat datasets' names in run order; the 1 GiB one unless SFX_BENCH_LARGE=0."""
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
    """The folder holding dataset `name`."""
    if name == APPLICATION:
        return make_application()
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


def folders(root):
    """(relative folder, its file paths in name order) for every folder of the
    tree under `root` that holds files, in path order; the top one is ""."""
    found = []
    for path, subfolders, names in os.walk(root):
        subfolders.sort()
        if names:
            rel = "" if path == root else os.path.relpath(path, root)
            found.append((rel, [os.path.join(path, n) for n in sorted(names)]))
    return sorted(found)


def files(root):
    """The dataset's file paths, folder by folder, in name order."""
    return [path for _, paths in folders(root) for path in paths]


def payload(folder):
    return sum(os.path.getsize(p) for p in files(folder))


def summary(root):
    """Size, files and folders of the tree under `root`, for a table's heading."""
    count = sum(len(subfolders) for _, subfolders, _ in os.walk(root))
    paths = files(root)
    total = sum(os.path.getsize(p) for p in paths)
    return f"{total / (1 << 20):.1f} MiB in {len(paths)} files and {count} folders"


def _any_file(rel):
    return True


def _image(rel):
    """Already compressed images, apart from the documentation's own."""
    return rel.lower().endswith((".png", ".jpg")) and rel.split(os.sep)[0] not in ("doc", "man")


def _not_commands(rel):
    """Manual pages but section 1's 17,000 small ones."""
    return not rel.startswith("man1" + os.sep)


def _sources():
    """(folder in the tree, source folder, which of its files) in tree order."""
    # The 32-bit Wine's: where wine64 is installed beside it for the 64-bit
    # builder's tests, its 640 MB of libraries would double the tree.
    wine = sorted(glob.glob("/usr/lib/i386-linux-gnu/wine/*-windows") +
                  glob.glob("/usr/lib/wine/*-windows"))
    return ([("programs/" + os.path.basename(w), w, _any_file) for w in wine] +
            [("doc", "/usr/share/doc", _any_file), ("man", "/usr/share/man", _not_commands),
             ("images", "/usr/share", _image)])


APPLICATION_LEAST = (200 << 20, 2000, 200)  # bytes, files, folders
# Extracted below a target folder of up to 99 bytes, a path stays within
# Windows' 259.
TREE_PATH_ROOM = 160
DEVICES = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"} | \
    {f"{port}{n}" for port in ("COM", "LPT") for n in range(1, 10)}


def _windows_level(level):
    """True for a file or folder name that Windows creates as it is: printable
    ASCII only, which keeps every code page and the case rules simple."""
    return (0 < len(level) <= 255 and all(" " <= c <= "~" for c in level) and
            not any(c in '<>:"|?*\\' for c in level) and level[-1] not in ". " and
            level.split(".")[0].rstrip(" ").upper() not in DEVICES)


def _selection():
    """(tree path, source path, size, modification time) of every file the
    application tree takes, in a fixed order; no two tree paths, files or
    folders, are equal without case."""
    chosen, spelling = [], {}
    for top, source, wanted in _sources():
        for path, subfolders, names in os.walk(source):
            subfolders.sort()
            for name in sorted(names):
                full = os.path.join(path, name)
                rel = os.path.relpath(full, source)
                tree = top + "/" + rel.replace(os.sep, "/")
                levels = tree.split("/")
                info = os.lstat(full)
                if not (stat.S_ISREG(info.st_mode) and wanted(rel) and info.st_size < 1 << 32 and
                        len(tree) <= TREE_PATH_ROOM and all(map(_windows_level, levels)) and
                        os.access(full, os.R_OK)):
                    continue
                prefixes = ["/".join(levels[:i]) for i in range(1, len(levels))]
                if tree.lower() in spelling or any(
                        spelling.get(p.lower(), p) != p for p in prefixes):
                    continue
                spelling.update({p.lower(): p for p in prefixes})
                spelling[tree.lower()] = None
                chosen.append((tree, full, info.st_size, info.st_mtime_ns))
    return chosen


def make_application():
    """The root of the application tree, copied from this machine's files."""
    chosen = _selection()
    stamp = hashlib.sha256("".join(f"{t}\t{s}\t{n}\t{m}\n" for t, s, n, m in chosen)
                           .encode()).hexdigest() + "\n"
    root = os.path.join(scratch(), "datasets", APPLICATION)
    tree = os.path.join(root, "files")
    marker = os.path.join(root, "complete")
    if os.path.exists(marker):
        with open(marker) as f:
            if f.read() == stamp:
                return tree
    shutil.rmtree(root, ignore_errors=True)
    total = 0
    for rel, source, size, modified in chosen:
        target = os.path.join(tree, rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)
        os.utime(target, ns=(modified, modified))
        total += size
    count = sum(len(subfolders) for _, subfolders, _ in os.walk(tree))
    least_bytes, least_files, least_folders = APPLICATION_LEAST
    if total < least_bytes or len(chosen) < least_files or count < least_folders:
        raise RuntimeError(f"application tree too small ({total} bytes, {len(chosen)} files, "
                           f"{count} folders): is Wine installed?")
    with open(marker, "w") as f:
        f.write(stamp)
    return tree
