"""The stub's cost per file under Wine: packages of 2,000 and 10,000 files of
4 KiB with the bar display, extracted with standard output on a null device
(/dev/null, which Wine hands over as a character device, and cmd's "> NUL"),
on a file and on a console (an 80-column tmux pane), against a plain 32-bit
loop of CreateFileW, WriteFile and CloseHandle over the same bytes of the
package (tests/tools/file_loop.c), run the same way. With
SFX_BENCH_STUB_BEFORE naming an older stub, its times stand beside, and the
stub's against them (goal: at most 1.1 times the older stub's)."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.environ.get("SFX_TOP", os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRATCH = os.path.join(os.environ.get("SFX_SCRATCH", os.path.join(TOP, "build", "bench")),
                       "per_file")
sys.path.insert(0, os.path.join(TOP, "tests", "support"))
from package_writer import PackedFile, wine_path, write_package  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import datasets  # noqa: E402

WINE_RUN = os.path.join(TOP, "tools", "wine-run")
STUB = os.path.join(TOP, "out", "win32", "sfxstub.exe")
LOOP = os.path.join(TOP, "build", "win32", "tests", "tools", "file_loop.exe")
BEFORE = os.environ.get("SFX_BENCH_STUB_BEFORE")
COUNTS = (2000, 10000)
SIZE = 4096
RUNS = 3
GOALS = {"/dev/null": 1.1, "cmd > NUL": 1.1, "file": 1.1, "console": 2.0}  # times the loop
GOAL_BEFORE = 1.1  # times the older stub


def in_cmd(command, output, work):
    """`command` run by cmd from a batch file, its standard output sent to `output`:
    a line of redirections does not pass through Wine's command line intact."""
    script = os.path.join(work, "run.bat")
    with open(script, "w", newline="\r\n") as f:
        f.write("@" + " ".join(f'"{part}"' for part in command) + f" > {output}\n"
                "@exit %ERRORLEVEL%\n")
    return [WINE_RUN, "cmd", "/c", wine_path(script)]


def timed_plain(command, work, stdout):
    # Standard error goes to a file: Wine's helper processes keep an inherited
    # pipe open, and the wait for its end would count.
    os.sync()
    with tempfile.TemporaryFile() as err:
        started = time.perf_counter()
        done = subprocess.run(command, cwd=work, stdin=subprocess.DEVNULL, stdout=stdout,
                              stderr=err, timeout=3600)
        seconds = time.perf_counter() - started
        err.seek(0)
        if done.returncode:
            raise RuntimeError(f"{command} failed: {err.read()[-300:]}")
    return seconds


def timed_to_file(command, work):
    with open(os.path.join(work, "said.txt"), "wb") as said:
        return timed_plain(command, work, said)


def timed_console(command, work):
    """Seconds of `command` in an 80-column tmux pane, as its shell measured them."""
    os.sync()
    socket = f"sfxkit-bench-{os.getpid()}"
    result = os.path.join(work, "console-time")
    if os.path.exists(result):
        os.remove(result)
    quoted = " ".join(f"'{part}'" for part in command)
    script = (f"cd '{work}'; s=$(date +%s.%N); {quoted}; c=$?; e=$(date +%s.%N); "
              f"echo \"$c $s $e\" > '{result}.part'; mv '{result}.part' '{result}'")
    subprocess.run(["tmux", "-L", socket, "new-session", "-d", "-x", "80", "-y", "40", script],
                   check=True)
    try:
        deadline = time.time() + 3600
        while not os.path.exists(result):
            if time.time() > deadline:
                raise RuntimeError(f"{command} did not finish in the console")
            time.sleep(0.2)
        with open(result) as f:
            code, start, end = f.read().split()
    finally:
        subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)
    if code != "0":
        raise RuntimeError(f"{command} failed in the console: {code}")
    return float(end) - float(start)


def package(stub, files, work, label, target):
    entries = [PackedFile(os.path.basename(path), wine_path(target) + "\\", path)
               for path in files]
    return write_package(stub, os.path.join(work, label + ".exe"), entries,
                         [("interface/progress", "bar"), ("interface/color", "green")],
                         check=True)


def contents_offset(path):
    with open(path, "rb") as f:
        f.seek(28)
        data, settings, entries = (int.from_bytes(f.read(4), "little") for _ in range(3))
    return data + settings + entries


def measure(count, files):
    work = os.path.join(SCRATCH, str(count))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    target = os.path.join(work, "out")
    stubs = {"stub": STUB}
    if BEFORE:
        stubs["before"] = BEFORE
    packages = {label: package(stub, files[:count], work, label, target)
                for label, stub in stubs.items()}
    some = next(iter(packages.values()))
    loop = [LOOP, wine_path(some), str(contents_offset(some)), str(SIZE), str(count),
            wine_path(target)]
    runs = {label: [wine_path(path)] for label, path in packages.items()}
    runs["loop"] = loop
    ways = {
        "/dev/null": lambda command: timed_plain([WINE_RUN] + command, work,
                                                 subprocess.DEVNULL),
        "cmd > NUL": lambda command: timed_plain(in_cmd(command, "NUL", work), work,
                                                 subprocess.DEVNULL),
        "file": lambda command: timed_to_file([WINE_RUN] + command, work),
        "console": lambda command: timed_console([WINE_RUN] + command, work),
    }
    for way, run in ways.items():
        times = {label: [] for label in runs}
        for _ in range(RUNS):
            for label, command in runs.items():
                shutil.rmtree(target, ignore_errors=True)
                times[label].append(run(command))
        shutil.rmtree(target, ignore_errors=True)
        stub, loop_time = statistics.median(times["stub"]), statistics.median(times["loop"])
        verdict = "met" if stub / loop_time <= GOALS[way] else "MISSED"
        row = (f"{count:>6}  {way:<12} {stub:8.3f} s {loop_time:8.3f} s {stub / loop_time:6.2f} "
               f"{GOALS[way]:5.1f} {verdict:<6}")
        if BEFORE:
            before = statistics.median(times["before"])
            verdict = "met" if stub / before <= GOAL_BEFORE else "MISSED"
            row += f" {before:8.3f} s {before / loop_time:6.2f} {stub / before:6.2f} {verdict}"
        print(row, flush=True)


def main():
    os.makedirs(SCRATCH, exist_ok=True)
    files = datasets.files(datasets.make("10000x4KiB"))
    subprocess.run([WINE_RUN, "cmd", "/c", "exit"], capture_output=True)  # starts wineserver
    print(f"per file: stub under Wine, {SIZE}-byte files, bar display, against a loop of"
          f" CreateFileW, WriteFile, CloseHandle under Wine; medians of {RUNS}")
    header = (f"{'files':>6}  {'output':<12} {'stub':>10} {'loop':>10} {'ratio':>6} "
              f"{'goal':>5} {'':<6}")
    if BEFORE:
        header += f" {'before':>10} {'ratio':>6} {'stub/before':>6} (goal {GOAL_BEFORE})"
    print(header, flush=True)
    for count in COUNTS:
        measure(count, files)


if __name__ == "__main__":
    main()
