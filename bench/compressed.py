"""Compressed packages under Wine. Extraction of the stub from a package whose
files are LZMA2 blocks of 8 MiB against the same files stored
(bench/extract.py's datasets: bytes of no pattern, which LZMA2 keeps in
uncompressed chunks), check included; then one compressible file of 512 MiB
(text of words, packed about 3:1) with the stub held to 1, 2, 4 and 8
processors, which it decodes one block each on. Goals: compressed at most 1.3
times the stored extraction; 4 processors at least 2.5 times as fast as one.
Blocks come from Python's lzma module at preset 6 on every processor."""
import lzma
import multiprocessing
import os
import random
import shutil
import statistics
import sys

TOP = os.environ.get("SFX_TOP", os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRATCH = os.path.join(os.environ.get("SFX_SCRATCH", os.path.join(TOP, "build", "bench")),
                       "compressed")
sys.path.insert(0, os.path.join(TOP, "tests", "support"))
from package_writer import PackedFile, lzma_block, wine_path, write_package  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import datasets  # noqa: E402
from measure import Run  # noqa: E402

WINE_RUN = os.path.join(TOP, "tools", "wine-run")
STUB = os.path.join(TOP, "out", "win32", "sfxstub.exe")
BLOCK = 8 << 20
TEXT = 512 << 20
RUNS = 3
RATIO_GOAL, SCALING_GOAL = 1.3, 2.5


def packed(data):
    return lzma_block(data)


def blocks_of(paths):
    """The files' bytes in order, cut into blocks of BLOCK bytes, packed on
    every processor."""
    def pieces():
        pending = b""
        for path in paths:
            with open(path, "rb") as f:
                while True:
                    chunk = f.read(BLOCK - len(pending))
                    if not chunk:
                        break
                    pending += chunk
                    if len(pending) == BLOCK:
                        yield pending
                        pending = b""
        if pending:
            yield pending
    with multiprocessing.Pool() as pool:
        return pool.map(packed, pieces(), chunksize=1)


def text_file(path):
    """TEXT bytes of words in lines, made once."""
    if os.path.exists(path) and os.path.getsize(path) == TEXT:
        return path
    rng = random.Random(20261225)
    syllables = ["ka", "lo", "mi", "ne", "su", "ta", "ri", "po", "de", "fa", "gu", "ho"]
    words = [("".join(rng.choices(syllables, k=rng.randint(1, 4)))).encode() for _ in range(4000)]
    with open(path, "wb") as out:
        written = 0
        while written < TEXT:
            line = b" ".join(rng.choices(words, k=200000)) + b"\r\n"
            line = line[:TEXT - written]
            out.write(line)
            written += len(line)
    return path


def timed(command, cwd):
    os.sync()
    run = Run(command, cwd)
    if run.status:
        raise RuntimeError(f"{command} failed: {run.output[-300:]}")
    return run.seconds


def package(paths, target, path, compressed):
    entries = [PackedFile(os.path.basename(p), wine_path(target) + "\\", p) for p in paths]
    blocks = blocks_of(paths) if compressed else None
    return write_package(STUB, path, entries, check=True, blocks=blocks), blocks


def median_run(command, target, cwd):
    times = []
    for _ in range(RUNS):
        shutil.rmtree(target, ignore_errors=True)
        times.append(timed(command, cwd))
    shutil.rmtree(target, ignore_errors=True)
    return statistics.median(times)


def against_stored(name):
    source = datasets.make(name)
    work = os.path.join(SCRATCH, name)
    os.makedirs(work, exist_ok=True)
    target = os.path.join(work, "out")
    paths = datasets.files(source)
    stored, _ = package(paths, target, os.path.join(work, "stored.exe"), False)
    compressed, blocks = package(paths, target, os.path.join(work, "compressed.exe"), True)
    times = {label: median_run([WINE_RUN, path], target, work)
             for label, path in (("stored", stored), ("compressed", compressed))}
    for path in (stored, compressed):
        os.remove(path)
    ratio = times["compressed"] / times["stored"]
    print(f"{name:<12} {len(blocks):6} {times['stored']:9.3f} s {times['compressed']:9.3f} s "
          f"{ratio:7.2f} {RATIO_GOAL:5.1f} {'met' if ratio <= RATIO_GOAL else 'MISSED'}")


def scaling():
    work = os.path.join(SCRATCH, "text")
    os.makedirs(work, exist_ok=True)
    source = text_file(os.path.join(SCRATCH, "text.txt"))
    target = os.path.join(work, "out")
    path, blocks = package([source], target, os.path.join(work, "text.exe"), True)
    size = sum(len(b.packed) for b in blocks)
    print(f"one file of {TEXT >> 20} MiB of text in {len(blocks)} blocks, "
          f"{size / TEXT:.1%} packed")
    print(f"{'processors':<12} {'time':>11} {'MiB/s':>7} {'speed-up':>8}")
    one = None
    for count in (1, 2, 4, 8):
        seconds = median_run(["taskset", "-c", f"0-{count - 1}", WINE_RUN, path], target, work)
        one = one or seconds
        print(f"{count:<12} {seconds:9.3f} s {TEXT / seconds / (1 << 20):7.1f} "
              f"{one / seconds:8.2f}")
        if count == 4:
            verdict = "met" if one / seconds >= SCALING_GOAL else "MISSED"
            print(f"{'':<12} goal: 4 processors >= {SCALING_GOAL} times one: {verdict}")
    os.remove(path)


def main():
    os.makedirs(SCRATCH, exist_ok=True)
    empty = os.path.join(SCRATCH, "empty.exe")
    shutil.copyfile(STUB, empty)
    timed([WINE_RUN, empty], SCRATCH)  # starts the prefix's wineserver
    print("compressed: the stub under Wine, check included, medians of", RUNS)
    print(f"{'package':<12} {'blocks':>6} {'stored':>11} {'compressed':>11} {'ratio':>7} "
          f"{'goal':>5}")
    for name in datasets.names():
        against_stored(name)
    scaling()


if __name__ == "__main__":
    main()
