"""Package building against cat: the builder writing a package (its check and
PE checksum included), timed beside `cat` of the same bytes into one file in
the same run, medians of three runs, with the builder's peak memory; each
dataset is one `file` line naming its folder. `cat` gets the package's head
(stub, header, records) and then the files in the package's order, so that both
write the same bytes at the same offsets: the files' bytes land at offsets that
are not page aligned, which slows any copy, the kernel's too. The column
"files" is `cat` of the files alone, into a file of their own. Each run starts
from a missing output file: replacing a large file costs the same for either,
and the shell that runs `cat` would pay it outside the timing.

SFX_BENCH_BASELINE names another sfxbuild (say, the one of main) to time beside
this one, row by row, so that a change is measured before and after in one run."""
import os
import statistics
import struct
import subprocess
import sys

TOP = os.environ.get("SFX_TOP", os.getcwd())
SCRATCH = os.path.join(os.environ.get("SFX_SCRATCH", os.path.join(TOP, "build", "bench")), "build")
BUILDER = os.path.join(TOP, "out", "linux", "sfxbuild")
BASELINE = os.environ.get("SFX_BENCH_BASELINE")
RUNS = 3
GOALS = {"1x1GiB": 1.2, "1000x1MiB": 1.2, "10000x4KiB": 1.2, "application": 1.3}  # times cat
TARGET = "C:\\Bench\\"
ENTRY = struct.Struct("<260s260s")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import datasets  # noqa: E402
from measure import Run  # noqa: E402


def fresh_output(name):
    path = os.path.join(SCRATCH, name)
    if os.path.exists(path):
        os.remove(path)
    subprocess.run(["sync"], check=True)  # the previous run's writes go out before the next starts
    return path


def timed(command, stdin=None, stdout=None):
    """Wall time and peak resident memory (KiB) of one run that must succeed."""
    run = Run(command, SCRATCH, stdin=stdin, stdout=stdout)
    if run.status:
        raise RuntimeError(f"{command[0]} failed: {run.errors}")
    return run.seconds, run.peak_kib


def run_builder(builder, root):
    fresh_output("out.exe")
    script = ('installer name "out.exe" extract "%s"\nfile name "%s"\nbuild\nexit\n' % (
        TARGET, root)).encode()
    run = Run([builder], SCRATCH, stdin=script)
    if run.status or "Build complete" not in run.output:
        raise RuntimeError(f"{builder} failed: {run.output[-300:]}")
    return run.seconds, run.peak_kib


def run_cat(files):
    with open(fresh_output("out.cat"), "wb") as out:
        return timed(["cat"] + files, stdout=out)


def package_head(root):
    """The bytes of the last package before its files', as a file for `cat`,
    and the sources of its entries in package order."""
    with open(os.path.join(SCRATCH, "out.exe"), "rb") as f:
        raw = f.read(40)
        data_offset, settings_size, entries_size = struct.unpack_from("<3I", raw, 28)
        f.seek(0)
        head = f.read(data_offset + settings_size + entries_size)
    path = os.path.join(SCRATCH, "head.bin")
    with open(path, "wb") as f:
        f.write(head)
    sources = []
    for at in range(data_offset + settings_size, len(head), 544):
        name, folder = (field.rstrip(b"\0").decode() for field in ENTRY.unpack_from(head, at))
        rel = folder[len(TARGET):].replace("\\", os.sep)
        sources.append(os.path.join(root, rel, name))
    return path, sources


def same_file(a, b):
    return subprocess.run(["cmp", "-s", a, b]).returncode == 0


def main():
    os.makedirs(SCRATCH, exist_ok=True)
    builders = [("sfxbuild", BUILDER)] + ([("baseline", BASELINE)] if BASELINE else [])
    print("build: sfxbuild against cat of the same bytes in the same run, medians of", RUNS)
    print("application:", datasets.summary(datasets.make(datasets.APPLICATION)))
    print("%-11s %-9s %9s %9s %7s %5s %9s %7s %12s" % (
        "package", "builder", "build", "cat", "ratio", "goal", "files", "ratio", "peak"))
    for name in datasets.names() + [datasets.APPLICATION]:
        folder = datasets.make(name)
        for _, builder in reversed(builders):
            run_builder(builder, folder)  # warm the page cache and the folder for all
        head, files = package_head(folder)  # of sfxbuild's package, built last
        run_cat([head] + files)
        if not same_file(os.path.join(SCRATCH, "out.exe"), os.path.join(SCRATCH, "out.cat")):
            raise RuntimeError("cat of the head and the files is not the package")
        times = {label: [] for label, _ in builders}
        peaks = {label: 0 for label, _ in builders}
        cats, plain = [], []
        for _ in range(RUNS):
            for label, builder in builders:
                seconds, peak = run_builder(builder, folder)
                times[label].append(seconds)
                peaks[label] = max(peaks[label], peak)
            cats.append(run_cat([head] + files)[0])
            plain.append(run_cat(files)[0])
        cat, files_cat = statistics.median(cats), statistics.median(plain)
        for label, _ in builders:
            build = statistics.median(times[label])
            verdict = ("ok" if build / cat <= GOALS[name] else "MISSED") if label == "sfxbuild" else ""
            print("%-11s %-9s %8.3fs %8.3fs %6.2fx %4.1fx %8.3fs %6.2fx %8d KiB %s" % (
                name, label, build, cat, build / cat, GOALS[name], files_cat, build / files_cat,
                peaks[label], verdict))
    for leftover in ("out.exe", "out.cat", "head.bin"):
        fresh_output(leftover)


if __name__ == "__main__":
    main()
