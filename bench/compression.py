"""Compressed packages of a real application's files (the "application"
dataset: Wine's Windows programs and libraries, documentation, manual pages,
images) against NSIS
(`SetCompressor /SOLID lzma`) and 7-Zip (`7zz a -mx=9`): package size, build
time and peak memory, once each, the page cache warmed first. The row "solid"
is one raw LZMA2 stream of all the files' bytes as `xz -9` packs it (preset
9, 64 MiB dictionary, no filter): against our contents area (the block
table and the blocks), what cutting blocks costs (ours with the files in its
own order, like files side by side). The package's entry table, packed, is
shown apart. Our package is decoded
against the files before its row is printed."""
import hashlib
import lzma
import os
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import datasets  # noqa: E402
from measure import Run, fresh  # noqa: E402
from support.package_reader import read_package  # noqa: E402

TOP = os.environ.get("SFX_TOP", os.getcwd())
BUILDER = os.path.join(TOP, "out", "linux", "sfxbuild")
SCRATCH = os.path.join(os.environ.get("SFX_SCRATCH", os.path.join(TOP, "build", "bench")),
                       "compression")
SOLID = os.environ.get("SFX_BENCH_SOLID", "1") != "0"


def windows_folder(relative):
    return "C:\\App\\" + (relative.replace("/", "\\") + "\\" if relative else "")


def all_files(app):
    return [path for _, paths in datasets.folders(app) for path in paths]


def write_description(app, work, source=lambda path: path + "/*"):
    """work/app.txt, packing app compressed into pkg.exe: a file element per
    folder, in the order the others walk the tree, named by `source`."""
    lines = ['<installer>', '<name>', '"pkg.exe"', '</name>', '<compression>', '"lzma"',
             '</compression>', '</installer>']
    for relative, _ in datasets.folders(app):
        lines += ['<file>', '<name>', '"%s"' % source(os.path.join(app, relative)), '</name>',
                  '<extract>', '"%s"' % windows_folder(relative), '</extract>', '</file>']
    with open(os.path.join(work, "app.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def build_ours(app, work):
    write_description(app, work)
    run = Run([BUILDER, "app.txt"], work)
    if run.status:
        raise RuntimeError("sfxbuild failed: " + run.output[-300:])
    return run, os.path.join(work, "pkg.exe")


def build_nsis(app, work):
    with open(os.path.join(work, "setup.nsi"), "w") as f:
        f.write("SetCompressor /SOLID lzma\nOutFile \"nsis.exe\"\n"
                "InstallDir \"$EXEDIR\\App\"\nRequestExecutionLevel user\n"
                "Section\n  SetOutPath \"$INSTDIR\"\n"
                f"  File /r \"{app}/*\"\nSectionEnd\n")
    run = Run(["makensis", "-V1", "setup.nsi"], work)
    if run.status:
        raise RuntimeError("makensis failed: " + run.errors[-300:])
    return run, os.path.join(work, "nsis.exe")


def build_7z(app, work):
    run = Run(["7zz", "a", "-bd", "-mx=9", os.path.join(work, "app.7z"), "."], app)
    if run.status:
        raise RuntimeError("7zz failed: " + run.output[-300:])
    return run, os.path.join(work, "app.7z")


def build_solid(app, work):
    started = time.perf_counter()
    packer = lzma.LZMACompressor(format=lzma.FORMAT_RAW, filters=[
        {"id": lzma.FILTER_LZMA2, "preset": 9, "dict_size": 64 << 20}])
    size = 0
    for path in all_files(app):
        with open(path, "rb") as f:
            size += len(packer.compress(f.read()))
    size += len(packer.flush())

    class Solid:
        seconds = time.perf_counter() - started
        peak_kib = 0
    return Solid, size


def areas(package_path):
    """(bytes before the contents, bytes of the entries, bytes of the contents)."""
    with open(package_path, "rb") as f:
        head = f.read(40)
        data_offset, settings_size, entries_size = struct.unpack_from("<3I", head, 28)
        f.seek(0, os.SEEK_END)
        start = data_offset + settings_size + entries_size
        return start, entries_size, f.tell() - start


def decodes_to_the_files(package_path, app):
    """Every file's bytes under its folder and name; the package orders them its own way."""
    with open(package_path, "rb") as f:
        package = read_package(f.read())
    wanted = {windows_folder(relative) + os.path.basename(path): path
              for relative, paths in datasets.folders(app) for path in paths}
    if len(wanted) != len(package.entries):
        return False
    for entry in package.entries:
        path = wanted.get(entry.folder + entry.name)
        if path is None:
            return False
        with open(path, "rb") as f:
            if hashlib.sha256(f.read()).digest() != hashlib.sha256(entry.data).digest():
                return False
    return True


def main():
    app = datasets.make(datasets.APPLICATION)
    work = fresh(SCRATCH)
    payload = datasets.payload(app)
    print("compression: a real application,", datasets.summary(app))
    subprocess.run(["cat"] + all_files(app), stdout=subprocess.DEVNULL,
                   check=True)  # the page cache warmed for all
    rows = {}
    tools = [("sfxbuild", build_ours), ("makensis", build_nsis), ("7zz -mx=9", build_7z)]
    if SOLID:
        tools.append(("solid", build_solid))
    for label, build in tools:
        run, made = build(app, work)
        size = made if isinstance(made, int) else os.path.getsize(made)
        rows[label] = (size, run.seconds, run.peak_kib)
        if label == "sfxbuild" and not decodes_to_the_files(made, app):
            raise RuntimeError("the package does not decode to the files")
    ours_size, ours_time, _ = rows["sfxbuild"]
    print("%-10s %12s %7s %9s %9s %9s %11s" % (
        "tool", "bytes", "ratio", "vs ours", "build", "vs ours", "peak"))
    for label, (size, seconds, peak) in rows.items():
        print("%-10s %12d %6.2f%% %8.3fx %8.1fs %8.2fx %7.0f MiB" % (
            label, size, 100 * size / payload, size / ours_size, seconds, seconds / ours_time,
            peak / 1024))
    head, entries, contents = areas(os.path.join(work, "pkg.exe"))
    print("sfxbuild's package: %d bytes before the contents, %d of them its entry table "
          "(%d entries, packed); %d of contents" % (head, entries, len(all_files(app)), contents))
    if "solid" in rows:
        print("contents (blocks and their table) against one solid stream: %+.2f%%" % (
            100 * (contents / rows["solid"][0] - 1)))


if __name__ == "__main__":
    main()
