"""Extraction under Wine of compressed packages against NSIS
(`SetCompressor /SOLID lzma`, run with /S), in one run: one compressible file
of 512 MiB (the application's files end to end), ours compressed against
NSIS; then the application tree (datasets.py), ours compressed against NSIS
and against ours stored. Packages from `sfxbuild --compression`; the NSIS
installers reused from bench/compression.py's scratch while the dataset is
unchanged. Every run's files are counted and sampled against the sources.
Goals: the file at most 0.5 times NSIS; the tree at most 0.8 times NSIS and
1.1 times stored."""
import hashlib
import os
import shutil
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compression  # noqa: E402
import datasets  # noqa: E402
from measure import Run, wine_path  # noqa: E402

TOP = compression.TOP
SCRATCH = os.path.join(os.environ.get("SFX_SCRATCH", os.path.join(TOP, "build", "bench")),
                       "compressed_extract_vs_nsis")
WINE_RUN = os.path.join(TOP, "tools", "wine-run")
BIG = 512 << 20
RUNS = 3
FILE_GOAL, NSIS_GOAL, STORED_GOAL = 0.5, 0.8, 1.1


def big_file(app, folder):
    """BIG bytes of the application's files end to end, made once."""
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "big.bin")
    if os.path.exists(path) and os.path.getsize(path) == BIG:
        return path
    with open(path, "wb") as out:
        for source in datasets.files(app):
            with open(source, "rb") as f:
                out.write(f.read(BIG - out.tell()))
            if out.tell() == BIG:
                break
    if os.path.getsize(path) != BIG:
        raise RuntimeError("the application holds less than %d bytes" % BIG)
    return path


def build_ours(source, work, label, method):
    target = os.path.join(work, label + ".out")
    with open(os.path.join(work, label + ".txt"), "w") as f:
        f.write('<installer>\n<name>\n"%s.exe"\n</name>\n<extract>\n"%s\\"\n</extract>\n'
                '</installer>\n<file>\n<name>\n"%s"\n</name>\n</file>\n' % (
                    label, wine_path(target), source))
    run = Run([compression.BUILDER, "--compression", method, label + ".txt"], work)
    if run.status:
        raise RuntimeError("sfxbuild failed: " + (run.output + run.errors)[-300:])
    return os.path.join(work, label + ".exe"), target, run


def nsis_installer(source, work, reuse):
    """NSIS's installer of `source`, reused from `reuse` when newer than the source."""
    for made in (reuse, os.path.join(work, "nsis.exe")):
        if made and os.path.exists(made) and os.path.getmtime(made) > newest(source):
            return made
    return compression.build_nsis(source, work)[1]


def newest(folder):
    return max(os.path.getmtime(p) for p in [folder] + datasets.files(folder))


def nsis(source, work, reuse=None):
    package = nsis_installer(source, work, reuse)
    target = os.path.join(work, "nsis.out")
    return package, target, ["/S", "/D=" + wine_path(target)]


def expected(source):
    """(total bytes, {relative path: sha256} of a few files) of the tree."""
    paths = datasets.files(source)
    sample = paths[::max(1, len(paths) // 8)] + [max(paths, key=os.path.getsize)]
    hashes = {}
    for path in sample:
        with open(path, "rb") as f:
            hashes[os.path.relpath(path, source)] = hashlib.sha256(f.read()).hexdigest()
    return sum(os.path.getsize(p) for p in paths), hashes


def check(target, wanted, label):
    total, hashes = wanted
    found = sum(os.path.getsize(p) for p in datasets.files(target))
    if found != total:
        raise RuntimeError(f"{label}: {found} bytes extracted, {total} expected")
    for rel, digest in hashes.items():
        with open(os.path.join(target, rel), "rb") as f:
            if hashlib.sha256(f.read()).hexdigest() != digest:
                raise RuntimeError(f"{label}: {rel} differs from its source")


def median_run(label, package, target, arguments, work, wanted):
    times = []
    for _ in range(RUNS):
        shutil.rmtree(target, ignore_errors=True)
        os.sync()
        run = Run([WINE_RUN, package] + arguments, work)
        if run.status:
            raise RuntimeError(f"{label} failed: {(run.output + run.errors)[-300:]}")
        times.append(run.seconds)
        check(target, wanted, label)
    shutil.rmtree(target, ignore_errors=True)
    return statistics.median(times)


def verdict(ratio, goal):
    return "met" if ratio <= goal else "MISSED"


def compare(source, work, packages):
    """Median times of (label, package, target, arguments), after their sizes."""
    wanted = expected(source)
    times = {}
    for label, package, target, arguments in packages:
        times[label] = median_run(label, package, target, arguments, work, wanted)
        print(f"  {label:<16} {os.path.getsize(package):12d} bytes {times[label]:9.3f} s")
    return times


def one_file(app):
    work = os.path.join(SCRATCH, "file")
    source = os.path.dirname(big_file(app, os.path.join(work, "source")))
    ours, target, _ = build_ours(source, work, "compressed", "lzma")
    times = compare(source, work, [("ours compressed", ours, target, []),
                                   ("NSIS /SOLID lzma", *nsis(source, work))])
    ratio = times["ours compressed"] / times["NSIS /SOLID lzma"]
    print(f"  ours compressed / NSIS: {ratio:.2f} (goal <= {FILE_GOAL}) "
          f"{verdict(ratio, FILE_GOAL)}")


def tree(app):
    work = os.path.join(SCRATCH, "application")
    os.makedirs(work, exist_ok=True)
    compressed, compressed_target, _ = build_ours(app, work, "compressed", "lzma")
    stored, stored_target, _ = build_ours(app, work, "stored", "none")
    times = compare(app, work, [
        ("ours compressed", compressed, compressed_target, []),
        ("ours stored", stored, stored_target, []),
        ("NSIS /SOLID lzma", *nsis(app, work, os.path.join(compression.SCRATCH, "nsis.exe")))])
    against_nsis = times["ours compressed"] / times["NSIS /SOLID lzma"]
    against_stored = times["ours compressed"] / times["ours stored"]
    print(f"  ours compressed / NSIS: {against_nsis:.2f} (goal <= {NSIS_GOAL}) "
          f"{verdict(against_nsis, NSIS_GOAL)}")
    print(f"  ours compressed / ours stored: {against_stored:.2f} (goal <= {STORED_GOAL}) "
          f"{verdict(against_stored, STORED_GOAL)}")


def main():
    app = datasets.make(datasets.APPLICATION)
    os.makedirs(SCRATCH, exist_ok=True)
    empty = os.path.join(SCRATCH, "empty.exe")
    shutil.copyfile(os.path.join(TOP, "out", "win32", "sfxstub.exe"), empty)
    Run([WINE_RUN, empty], SCRATCH)  # starts the prefix's wineserver
    print("compressed extraction against NSIS under Wine, check included, medians of", RUNS)
    print(f"one file of {BIG >> 20} MiB, the application's files end to end:")
    one_file(app)
    print("the application,", datasets.summary(app) + ":")
    tree(app)


if __name__ == "__main__":
    main()
