"""The application row (datasets.py) in one table, ours against NSIS
(`SetCompressor /SOLID lzma`) and 7-Zip (`7zz a -mx=9`): package bytes, build
time and the builder's peak memory, built one after the other with the page
cache warm; then extraction under Wine, medians of 3, with the wait for the
first line on the console and for the first file in the target folder. NSIS
runs silent (/S) and says nothing; 7-Zip has no Windows extractor here, so
its archive is extracted natively (`7zz x`), apart from the Wine column.
Goals: bytes at most 1.00 times 7-Zip's and 0.97 times NSIS's; the first
line of ours within 0.5 s."""
import os
import shutil
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compressed_extract_vs_nsis as extract  # noqa: E402
import compression  # noqa: E402
import datasets  # noqa: E402
from measure import Run, Watched, fresh, wine_path  # noqa: E402

SCRATCH = os.path.join(datasets.scratch(), "application_row")
RUNS = 3
SEVEN_ZIP_GOAL, NSIS_GOAL, FIRST_LINE_GOAL = 1.00, 0.97, 0.5


class Row:
    def __init__(self, label, package, build, extract_command, target):
        self.label, self.package, self.build = label, package, build
        self.command, self.target, self.native = extract_command, target, False
        self.seconds = self.first_line = self.first_file = None


def watched(row, work, wanted):
    """Medians of the extraction's seconds, first line and first file."""
    runs = []
    for _ in range(RUNS):
        shutil.rmtree(row.target, ignore_errors=True)
        os.makedirs(row.target)
        os.sync()
        run = Watched(row.command, work, row.target)
        if run.status:
            raise RuntimeError(f"{row.label}: extraction failed (exit {run.status})")
        extract.check(row.target, wanted, row.label)
        runs.append(run)
    shutil.rmtree(row.target, ignore_errors=True)

    def median(values):
        values = [v for v in values if v is not None]
        return statistics.median(values) if values else None
    row.seconds = median(r.seconds for r in runs)
    row.first_line = median(r.first_line for r in runs)
    row.first_file = median(r.first_file for r in runs)


def rows_built(app, work):
    subprocess.run(["cat"] + datasets.files(app), stdout=subprocess.DEVNULL, check=True)
    rows = []
    for label, method in (("sfxkit lzma", "lzma"), ("sfxkit stored", "none")):
        package, target, run = extract.build_ours(app, work, label.split()[1], method)
        rows.append(Row(label, package, run, [extract.WINE_RUN, package], target))
    run, package = compression.build_nsis(app, work)
    target = os.path.join(work, "nsis.out")
    rows.append(Row("NSIS /SOLID lzma", package, run,
                    [extract.WINE_RUN, package, "/S", "/D=" + wine_path(target)], target))
    run, package = compression.build_7z(app, work)
    target = os.path.join(work, "7z.out")
    quiet = ["-bso0", "-bsp0", "-y"]
    row = Row("7-Zip -mx=9", package, run, ["7zz", "x", *quiet, "-o" + target, package], target)
    row.native = True
    rows.append(row)
    return rows


def cell(value, form):
    return "-" if value is None else form % value


def print_table(rows, app):
    ours = rows[0]
    size = {r.label: os.path.getsize(r.package) for r in rows}
    print("the application row,", datasets.summary(app) + "; extraction medians of", RUNS)
    head = ("", "bytes", "x ours", "build s", "peak MiB", "extract s (Wine)", "first line s",
            "first file s")
    lines = [head]
    for r in rows:
        lines.append((r.label, "%d" % size[r.label], "%.3f" % (size[r.label] / size[ours.label]),
                      "%.1f" % r.build.seconds, "%.0f" % (r.build.peak_kib / 1024),
                      cell(r.seconds, "%.1f") + (" (native)" if r.native else ""),
                      cell(r.first_line, "%.2f"), cell(r.first_file, "%.2f")))
    widths = [max(len(line[c]) for line in lines) for c in range(len(head))]
    for line in lines:
        print("  ".join(t.ljust(w) if c == 0 else t.rjust(w)
                        for c, (t, w) in enumerate(zip(line, widths))))
    against_7z = size[ours.label] / size["7-Zip -mx=9"]
    against_nsis = size[ours.label] / size["NSIS /SOLID lzma"]
    print(f"  bytes / 7-Zip: {against_7z:.3f} (goal <= {SEVEN_ZIP_GOAL}) "
          f"{extract.verdict(against_7z, SEVEN_ZIP_GOAL)}; / NSIS: {against_nsis:.3f} "
          f"(goal <= {NSIS_GOAL}) {extract.verdict(against_nsis, NSIS_GOAL)}")
    if ours.first_line is not None:
        print(f"  first line of ours: {ours.first_line:.2f} s (goal <= {FIRST_LINE_GOAL}) "
              f"{extract.verdict(ours.first_line, FIRST_LINE_GOAL)}")


def main():
    app = datasets.make(datasets.APPLICATION)
    work = fresh(SCRATCH)
    shutil.copyfile(os.path.join(extract.TOP, "out", "win32", "sfxstub.exe"),
                    os.path.join(work, "empty.exe"))
    Run([extract.WINE_RUN, os.path.join(work, "empty.exe")], work)  # the wineserver up
    rows = rows_built(app, work)
    wanted = extract.expected(app)
    for row in rows:
        watched(row, work, wanted)
    print_table(rows, app)
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
