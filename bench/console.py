"""Console commands on large descriptions: "open", "view", "test" and "save" of
generated descriptions with 1,000 to 100,000 file elements (and a comment in
every tenth), timed with out/linux/sfxbuild. The time per element should stay
about the same as the description grows."""
import os
import statistics
import subprocess
import sys
import time

TOP = os.environ.get("SFX_TOP", os.getcwd())
SCRATCH = os.environ.get("SFX_SCRATCH", os.path.join(TOP, "build", "bench"))
PROGRAM = os.path.join(TOP, "out", "linux", "sfxbuild")
SIZES = (1000, 10000, 100000)
RUNS = 3


def description(files):
    parts = [b'<installer>\n<name>\n"setup.exe"\n</name>\n<extract>\n"C:\\Bench\\"\n</extract>\n'
             b'</installer>\n<product>\n<name>\n"Bench"\n</name>\n</product>\n']
    for i in range(files):
        parts.append(b'<file>\n<name>\n"data\\file%06d.bin"\n</name>\n'
                     b'<extract>\n"C:\\Bench\\data\\"\n</extract>\n' % i)
        if i % 10 == 0:
            parts.append(b'<!--"file %d"\n-->\n' % i)
        parts.append(b"</file>\n")
    return b"".join(parts)


def median_seconds(folder, typed):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        done = subprocess.run([PROGRAM], input=typed, cwd=folder, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, timeout=600)
        times.append(time.perf_counter() - start)
        if done.returncode != 0:
            sys.exit("sfxbuild failed: %s" % done.stderr.decode(errors="replace"))
    return statistics.median(times)


def main():
    folder = os.path.join(SCRATCH, "console")
    os.makedirs(folder, exist_ok=True)
    print("console: median of %d runs, microseconds per file element" % RUNS)
    print("%10s %10s %10s %10s %10s %10s" % ("elements", "open", "open+view", "open+test",
                                              "open+save", "all four"))
    for files in SIZES:
        saved = description(files)
        with open(os.path.join(folder, "bench.txt"), "wb") as f:
            f.write(saved)
        row = [median_seconds(folder, b'open "bench.txt"\nexit\n')]
        for command in (b"view", b"test", b'save "saved.txt"'):
            row.append(median_seconds(folder, b'open "bench.txt"\n' + command + b"\nexit\n"))
        row.append(median_seconds(folder, b'open "bench.txt"\nview\ntest\nsave "saved.txt"\n'))
        with open(os.path.join(folder, "saved.txt"), "rb") as f:
            if f.read() != saved:
                sys.exit("console: the saved description differs from the opened one")
        print("%10d" % files + "".join(" %10.2f" % (t * 1e6 / files) for t in row))


if __name__ == "__main__":
    main()
