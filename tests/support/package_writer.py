"""Writes installation packages the way the builder lays them out: a copy of
the stub, the 12-byte header at offset 28, then settings, entries, contents;
on request with the records a package carries about itself."""
import os
import shutil
import struct

from xxh32 import xxh32_of_file

HEADER_OFFSET = 28
SETTING = struct.Struct("<30s20s")
ENTRY = struct.Struct("<260s260sIIqII")


class PackedFile:
    def __init__(self, name, folder, data=b"", modified=1700000000, attributes=0x20):
        self.name, self.folder, self.data = name, folder, data
        self.modified, self.attributes = modified, attributes

    def size(self):
        return os.path.getsize(self.data) if isinstance(self.data, str) else len(self.data)


def _text(value):
    return value.encode("latin-1") if isinstance(value, str) else value


def write_package(stub, path, files, settings=(), check=False, code_page=None):
    """Copies `stub` to `path` and appends the data area. `settings` are
    (key, value) pairs; a file's data is bytes or the path of a file to copy.
    `code_page` adds "package/codepage"; `check` adds "package/check" last, the
    XXH32 of the data area with its own value counted as zeros."""
    shutil.copyfile(stub, path)
    settings = list(settings)
    if code_page is not None:
        settings.append(("package/codepage", str(code_page)))
    if check:
        settings.append(("package/check", b""))
    settings_area = b"".join(SETTING.pack(_text(k), _text(v)) for k, v in settings)
    entries_area = b"".join(
        ENTRY.pack(_text(f.name), _text(f.folder), f.size(), 0, f.modified, f.attributes, 0)
        for f in files)
    with open(path, "r+b") as out:
        data_offset = out.seek(0, os.SEEK_END)
        out.seek(HEADER_OFFSET)
        out.write(struct.pack("<III", data_offset, len(settings_area), len(entries_area)))
        out.seek(data_offset)
        out.write(settings_area)
        out.write(entries_area)
        for f in files:
            if isinstance(f.data, str):
                with open(f.data, "rb") as source:
                    shutil.copyfileobj(source, out, 1 << 20)
            else:
                out.write(f.data)
        end = out.tell()
    if check:
        value_at = data_offset + len(settings_area) - 20
        with open(path, "r+b") as out:
            out.seek(value_at)
            out.write(b"xxh32:%08x" % xxh32_of_file(path, data_offset, end))
    return path


def wine_path(path):
    """The name Wine gives a Unix path (drive Z: maps to /)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")
