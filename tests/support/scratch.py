"""Small file helpers shared by the end-to-end tests."""
import os
import random
import shutil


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
