"""Measuring one child process of a benchmark."""
import os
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
