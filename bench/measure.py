"""Measuring one child process of a benchmark."""
import os
import select
import shutil
import subprocess
import tempfile
import time


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


class Run:
    """One measured child: wall seconds, peak resident KiB, its output. Output
    goes through files: Wine's helper processes keep inherited pipes open."""

    def __init__(self, command, cwd, stdin=None, stdout=None):
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err, \
                tempfile.NamedTemporaryFile("r", suffix=".rss") as rss:
            started = time.perf_counter()
            done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", rss.name] + command,
                                  cwd=cwd, input=stdin, stdout=stdout or out, stderr=err,
                                  timeout=3600)
            self.seconds = time.perf_counter() - started
            lines = rss.read().split()
            out.seek(0)
            err.seek(0)
            self.output = out.read().decode("latin-1")
            self.errors = err.read().decode("latin-1")
        self.peak_kib = int(lines[-1]) if lines and lines[-1].isdigit() else 0
        self.status = done.returncode


class Watched:
    """One child watched as a person would: wall seconds until it ends, until
    the first byte on its standard output (None without any) and until a file
    shows in `target` (None without any)."""

    def __init__(self, command, cwd, target):
        started = time.perf_counter()
        self.first_line = self.first_file = None
        with subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL) as child:
            out = child.stdout.fileno()
            os.set_blocking(out, False)
            while True:
                ended = child.poll() is not None
                # Wine's helpers may hold the pipe open after the child ends.
                if out is not None and select.select([out], [], [], 0.01)[0]:
                    try:
                        said = os.read(out, 65536)
                    except BlockingIOError:
                        said = None
                    if said == b"":
                        out = None
                    elif said and self.first_line is None:
                        self.first_line = time.perf_counter() - started
                elif out is None:
                    time.sleep(0.01)
                if self.first_file is None and _holds_a_file(target):
                    self.first_file = time.perf_counter() - started
                if ended:
                    break
            self.status = child.returncode
        self.seconds = time.perf_counter() - started


def _holds_a_file(folder):
    for _, _, names in os.walk(folder):
        if names:
            return True
    return False
