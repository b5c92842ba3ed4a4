"""sfxkit side by side with plain copies and with NSIS (makensis, no
compression): build time, package overhead, extraction time under Wine, peak
memory and stub size, medians of SFX_BENCH_REPEAT runs (3)."""
import os
import shutil
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import datasets  # noqa: E402
from measure import Run, fresh, wine_path  # noqa: E402

TOP = os.environ.get("SFX_TOP", os.getcwd())
BUILDER = os.path.join(TOP, "out", "linux", "sfxbuild")
STUB = os.path.join(TOP, "out", "win32", "sfxstub.exe")
WINE_RUN = os.path.join(TOP, "tools", "wine-run")
NSIS_STUBS = "/usr/share/nsis/Stubs"
REPEAT = max(1, int(os.environ.get("SFX_BENCH_REPEAT", "3")))


class Side:
    """One tool's samples for one step."""

    def __init__(self):
        self.seconds, self.peaks, self.note = [], [], None

    def add(self, run):
        self.seconds.append(run.seconds)
        self.peaks.append(run.peak_kib)

    def time(self):
        return statistics.median(self.seconds) if self.seconds else None

    def peak_mib(self):
        return max(self.peaks) / 1024 if self.peaks else None


def same_files(source, copy):
    """True when `copy` holds every file of `source` with its size."""
    if not os.path.isdir(copy):
        return False
    want = {n: os.path.getsize(os.path.join(source, n)) for n in os.listdir(source)}
    got = {n: os.path.getsize(os.path.join(copy, n)) for n in os.listdir(copy)}
    return want == got


def build_ours(folder, work):
    script = ('installer name "pkg.exe" extract "out\\"\n'
              f'file name "{folder}/*"\nbuild\nexit\n').encode()
    run = Run([BUILDER], work, stdin=script)
    if "Build complete " not in run.output:
        first = [line for line in run.output.splitlines() if line.strip()]
        return run, "not built: " + (first[-1] if first else f"exit {run.status}")
    return run, None


def build_cat(folder, work):
    with open(os.path.join(work, "all.bin"), "wb") as out:
        return Run(["cat"] + datasets.files(folder), work, stdout=out), None


def build_nsis(folder, work):
    with open(os.path.join(work, "setup.nsi"), "w") as f:
        # No compression and no search for repeated blocks: our builder does neither.
        f.write("SetCompress off\nSetDatablockOptimize off\nOutFile \"nsis.exe\"\n"
                "InstallDir \"$EXEDIR\\out\"\nRequestExecutionLevel user\n"
                "Section\n  SetOutPath \"$INSTDIR\"\n"
                f"  File \"{folder}/*\"\nSectionEnd\n")
    run = Run(["makensis", "-V1", "setup.nsi"], work)
    return run, (None if run.status == 0 else "makensis failed: " + run.errors.strip()[-200:])


def extract_ours(folder, work, target):
    run = Run([WINE_RUN, os.path.join(work, "pkg.exe")], fresh(target))
    ok = run.status == 0 and same_files(folder, os.path.join(target, "out"))
    return run, None if ok else f"extraction incomplete (exit {run.status})"


def extract_cp(folder, work, target):
    fresh(target)
    run = Run(["cp", "-r", folder, os.path.join(target, "out")], target)
    return run, None


def extract_nsis(folder, work, target):
    out = os.path.join(fresh(target), "out")
    run = Run([WINE_RUN, os.path.join(work, "nsis.exe"), "/S", "/D=" + wine_path(out)], target)
    ok = run.status == 0 and same_files(folder, out)
    return run, None if ok else f"extraction incomplete (exit {run.status})"


TOOLS = ("sfxkit", "cat/cp", "NSIS")
BUILDS = (build_ours, build_cat, build_nsis)
EXTRACTS = (extract_ours, extract_cp, extract_nsis)
PACKAGES = ("pkg.exe", "all.bin", "nsis.exe")


def measure(name, notes):
    folder = datasets.make(name)
    payload = datasets.payload(folder)
    base = fresh(os.path.join(datasets.scratch(), "peer", name))
    works = [fresh(os.path.join(base, tool.replace("/", "_"))) for tool in TOOLS]
    build = [Side() for _ in TOOLS]
    extract = [Side() for _ in TOOLS]
    for _ in range(REPEAT):
        for i, step in enumerate(BUILDS):
            if build[i].note:
                continue
            run, note = step(folder, works[i])
            build[i].note = note
            if not note:
                build[i].add(run)
    overhead = []
    for i, package in enumerate(PACKAGES):
        path = os.path.join(works[i], package)
        overhead.append(os.path.getsize(path) - payload
                        if not build[i].note and os.path.exists(path) else None)
    for i, side in enumerate(extract):
        side.note = build[i].note and "no package"
    for repeat in range(REPEAT):
        for i, step in enumerate(EXTRACTS):
            if extract[i].note:
                continue
            target = os.path.join(base, "extract")
            run, note = step(folder, works[i], target)
            extract[i].note = note
            if not note:
                extract[i].add(run)
            shutil.rmtree(target, ignore_errors=True)
    for i, tool in enumerate(TOOLS):
        for step, side in (("build", build[i]), ("extract", extract[i])):
            if side.note:
                notes.append(f"{name} {step} {tool}: {side.note}")
    shutil.rmtree(base, ignore_errors=True)
    return [
        ("build s", [s.time() for s in build]),
        ("build peak MiB", [s.peak_mib() for s in build]),
        ("overhead bytes", overhead),
        ("extract s", [s.time() for s in extract]),
        ("extract peak MiB", [s.peak_mib() for s in extract]),
    ]


def keep_wineserver():
    """A persistent wineserver, so no run pays for starting one."""
    prefix = os.environ.get("SFX_WINEPREFIX", os.path.join(TOP, "build", "wine"))
    subprocess.run(["wineserver", "-p"], env=dict(os.environ, WINEPREFIX=prefix),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def empty_nsis_size(work):
    with open(os.path.join(work, "empty.nsi"), "w") as f:
        f.write("SetCompress off\nOutFile \"empty.exe\"\nRequestExecutionLevel user\n"
                "Section\nSectionEnd\n")
    done = subprocess.run(["makensis", "-V1", "empty.nsi"], cwd=work, capture_output=True)
    path = os.path.join(work, "empty.exe")
    return os.path.getsize(path) if done.returncode == 0 and os.path.exists(path) else None


def smallest_exehead():
    sizes = [os.path.getsize(os.path.join(NSIS_STUBS, n)) for n in os.listdir(NSIS_STUBS)
             if "x86" in n] if os.path.isdir(NSIS_STUBS) else []
    return min(sizes) if sizes else None


def cell(value):
    if value is None:
        return "-"
    if isinstance(value, float):
        return f"{value:.3f}" if value < 100 else f"{value:.0f}"
    return str(value)


def ratio(a, b):
    if a is None or b is None or b == 0:
        return "-"
    return f"{a / b:.2f}"


def print_table(rows, stubs, notes):
    head = ["dataset", "measure"] + list(TOOLS) + ["sfxkit/cat", "sfxkit/NSIS"]
    lines = [head]
    for name, measures in rows:
        for label, (ours, plain, nsis) in measures:
            lines.append([name, label, cell(ours), cell(plain), cell(nsis),
                          "-" if label.startswith("overhead") else ratio(ours, plain),
                          ratio(ours, nsis)])
    ours, empty, exehead = stubs
    lines.append(["stub", "bytes, NSIS empty", cell(ours), "-", cell(empty), "-",
                  ratio(ours, empty)])
    lines.append(["stub", "bytes, NSIS exehead", cell(ours), "-", cell(exehead), "-",
                  ratio(ours, exehead)])
    widths = [max(len(line[c]) for line in lines) for c in range(len(head))]
    print(f"peer: medians of {REPEAT} runs; extraction under Wine (cat/cp native)")
    for line in lines:
        print("  ".join(text.ljust(w) if c < 2 else text.rjust(w)
                        for c, (text, w) in enumerate(zip(line, widths))))
    for note in notes:
        print("note: " + note)


def main():
    if shutil.which("makensis") is None:
        print("peer: makensis is missing (tools/bootstrap installs nsis)")
        return 0
    subprocess.run([WINE_RUN, "--init"], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    keep_wineserver()
    notes, rows = [], []
    for name in datasets.names():
        rows.append((name, measure(name, notes)))
    work = fresh(os.path.join(datasets.scratch(), "peer", "stub"))
    stubs = (os.path.getsize(STUB) if os.path.exists(STUB) else None,
             empty_nsis_size(work), smallest_exehead())
    shutil.rmtree(work, ignore_errors=True)
    subprocess.run([WINE_RUN, "--shutdown"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    print_table(rows, stubs, notes)
    return 0


if __name__ == "__main__":
    sys.exit(main())
