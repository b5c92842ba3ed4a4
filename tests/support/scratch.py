"""Small file helpers shared by the end-to-end tests."""
import os
import random
import shutil
import subprocess
import time


def noise(size, seed):
    """`size` bytes that are the same for the same seed."""
    return random.Random(seed).randbytes(size)


def write(path, data):
    """Writes `data` to `path`, making its folder; returns the path."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path


def fresh(path):
    """An empty folder at `path`, whatever was there before."""
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def tiny_disk(path, size):
    """Mounts a tmpfs of `size` at `path`; False when this machine cannot."""
    if os.geteuid() != 0:
        return False
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", path],
                          capture_output=True)
    return done.returncode == 0


def unmount_below(path):
    with open("/proc/mounts") as mounts:
        points = [line.split()[1] for line in mounts]
    for point in sorted(points, reverse=True):
        if point == path or point.startswith(path + "/"):
            subprocess.run(["umount", "-l", point], capture_output=True)


def wait_until(condition, seconds, what):
    """Polls `condition` until it holds; fails the test after `seconds`."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("waited in vain for " + what)
        time.sleep(0.002)
