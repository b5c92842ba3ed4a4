"""The builder's memory on a real application's files (the "application"
dataset): a compressed build at automatic threads, on one thread, and under
address-space limits as a container's would set them (`prlimit --as`, which
a process may set without privileges; a control group's limit counts the
same way), each with its build time, peak resident memory and whether its
bytes are the automatic build's. 2 GiB leaves room for one block at a time:
the same bytes. 1 GiB leaves room for a smaller encoder only: the builder
says so and the bytes differ. 256 MiB fits nothing: "Not enough memory to
compress", exit 1, no package. Goals: the build that fits one block
completes with the same bytes; peak at automatic threads within half the
physical memory."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compression  # noqa: E402
import datasets  # noqa: E402
from measure import Run, fresh  # noqa: E402

TOP = os.environ.get("SFX_TOP", os.getcwd())
BUILDER = os.path.join(TOP, "out", "linux", "sfxbuild")
SCRATCH = os.path.join(os.environ.get("SFX_SCRATCH", os.path.join(TOP, "build", "bench")),
                       "memory")
GiB = 1 << 30
ROWS = [  # label, the command's start, the address space limit
    ("automatic", [], None),
    ("as 2 GiB", [], 2 * GiB),
    ("as 1 GiB", [], 1 * GiB),
    ("as 256 MiB", [], GiB // 4),
]


def main():
    app = datasets.make(datasets.APPLICATION)
    work = fresh(SCRATCH)
    compression.write_description(app, work)
    print("memory: a compressed build of a real application,", datasets.summary(app))
    print("%-11s %5s %9s %9s %10s %s" % ("build", "exit", "time", "peak", "bytes", "same bytes"))
    first = None
    for label, options, limit in ROWS:
        package = os.path.join(work, "pkg.exe")
        if os.path.exists(package):
            os.remove(package)
        command = [BUILDER] + options + ["app.txt"]
        if limit:
            command = ["prlimit", "--as=%d" % limit, "--"] + command
        run = Run(command, work)
        made = None
        if run.status == 0:
            with open(package, "rb") as f:
                made = f.read()
        first = first if first is not None else made
        same = "-" if made is None else "yes" if made == first else "no"
        print("%-11s %5d %8.1fs %5.0f MiB %10s %s" % (
            label, run.status, run.seconds, run.peak_kib / 1024,
            len(made) if made else "-", same))
        for line in run.errors.splitlines():
            print("            " + line)


if __name__ == "__main__":
    main()
