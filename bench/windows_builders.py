"""The Windows builders on the application dataset (bench/compression.py's),
compressed, under Wine with every core: the 64-bit builder against the
32-bit one and NSIS (`SetCompressor /SOLID lzma`), with the Linux builder
beside them; build time and peak memory, medians and maxima of
SFX_BENCH_REPEAT runs (1: a run of the 32-bit builder takes minutes), the
page cache warmed first. The three builders must write the same bytes. Goal:
the 64-bit Windows builder within makensis's time."""
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compression  # noqa: E402
import datasets  # noqa: E402
from measure import Run, fresh, wine_path  # noqa: E402

TOP = os.environ.get("SFX_TOP", os.getcwd())
SCRATCH = os.path.join(os.environ.get("SFX_SCRATCH", os.path.join(TOP, "build", "bench")),
                       "windows_builders")
WINE_RUN = os.path.join(TOP, "tools", "wine-run")
BUILDERS = [
    ("sfxbuild (Linux)", [os.path.join(TOP, "out", "linux", "sfxbuild")], None),
    ("sfxbuild.exe 64-bit", [WINE_RUN, os.path.join(TOP, "out", "win64", "sfxbuild.exe")],
     wine_path),
    ("sfxbuild.exe 32-bit", [WINE_RUN, os.path.join(TOP, "out", "win32", "sfxbuild.exe")],
     wine_path),
]
REPEAT = max(1, int(os.environ.get("SFX_BENCH_REPEAT", "1")))
GOAL = 1.0


def build_ours(command, windows, app, work):
    if windows:
        compression.write_description(app, work, lambda path: windows(path) + "\\*")
    else:
        compression.write_description(app, work)
    run = Run(command + ["app.txt"], work)
    if run.status:
        raise RuntimeError(f"{command[-1]} failed: " + (run.output + run.errors)[-300:])
    with open(os.path.join(work, "pkg.exe"), "rb") as f:
        package = f.read()
    os.remove(os.path.join(work, "pkg.exe"))
    return run, package


def main():
    app = datasets.make(datasets.APPLICATION)
    work = fresh(SCRATCH)
    print("windows builders: a real application, compressed,", datasets.summary(app),
          f"on {os.cpu_count()} processors")
    subprocess.run(["cat"] + compression.all_files(app), stdout=subprocess.DEVNULL, check=True)
    for command in ([WINE_RUN, "--init"], [WINE_RUN, "--init", "win64"]):
        subprocess.run(command, check=True)
    rows, packages = {}, {}
    for _ in range(REPEAT):
        for label, command, windows in BUILDERS:
            run, packages[label] = build_ours(command, windows, app, work)
            rows.setdefault(label, []).append((run.seconds, run.peak_kib, len(packages[label])))
        run, made = compression.build_nsis(app, work)
        rows.setdefault("makensis", []).append((run.seconds, run.peak_kib,
                                                os.path.getsize(made)))
    reference = packages[BUILDERS[0][0]]
    for label, package in packages.items():
        if package != reference:
            raise RuntimeError(f"{label}'s package differs from the Linux builder's")
    nsis_time = statistics.median(seconds for seconds, _, _ in rows["makensis"])
    print("%-20s %12s %9s %10s %11s" % ("builder", "bytes", "build", "vs NSIS", "peak"))
    for label, samples in rows.items():
        seconds = statistics.median(s for s, _, _ in samples)
        print("%-20s %12d %8.1fs %9.2fx %7.0f MiB" % (
            label, samples[-1][2], seconds, seconds / nsis_time,
            max(peak for _, peak, _ in samples) / 1024))
    ours = statistics.median(s for s, _, _ in rows[BUILDERS[1][0]])
    print("the 64-bit Windows builder: %.2fx makensis's time (goal at most %.1fx): %s" % (
        ours / nsis_time, GOAL, "met" if ours <= GOAL * nsis_time else "NOT met"))
    subprocess.run([WINE_RUN, "--shutdown"])


if __name__ == "__main__":
    main()
