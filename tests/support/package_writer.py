"""Writes installation packages the way the builder lays them out: a copy of
the stub, the 12-byte header at offset 28, then settings, entries, contents;
on request with the records a package carries about itself."""
import lzma
import os
import shutil
import struct

from xxh32 import xxh32_of_file

HEADER_OFFSET = 28
SETTING = struct.Struct("<30s20s")
ENTRY = struct.Struct("<260s260sIIqII")
BLOCK_TABLE = struct.Struct("<II")
BLOCK = struct.Struct("<QIIBB6s")
STORED, LZMA2, X86_LZMA2 = 0, 1, 2


class Block:
    """One block of compressed contents as its record has it; `offset` and
    `packed_size` follow from the packed bytes unless given."""

    def __init__(self, method, dictionary, packed, unpacked):
        self.method, self.dictionary, self.packed, self.unpacked = method, dictionary, packed, unpacked
        self.offset = self.packed_size = None
        self.reserved = b"\0" * 6


def dictionary_property(size):
    """The least LZMA2 dictionary property whose dictionary holds `size` bytes."""
    for prop in range(41):
        if (2 | prop & 1) << (prop // 2 + 11) >= size:
            return prop
    return 40


def lzma_block(data, x86=False):
    """`data` as a raw LZMA2 stream (after the x86 filter when asked)."""
    prop = dictionary_property(len(data))
    filters = [{"id": lzma.FILTER_X86}] if x86 else []
    filters.append({"id": lzma.FILTER_LZMA2, "dict_size": (2 | prop & 1) << (prop // 2 + 11)})
    packed = lzma.compress(data, format=lzma.FORMAT_RAW, filters=filters)
    return Block(X86_LZMA2 if x86 else LZMA2, prop, packed, len(data))


def lzma_blocks(data, size, x86=False):
    """`data` cut into blocks of `size` bytes, each a raw LZMA2 stream."""
    return [lzma_block(data[at:at + size], x86) for at in range(0, len(data), size)]


def packed_entry_table(records):
    """The entry area of "lzma2-x86-2": its record, then `records` as LZMA2."""
    table = lzma_block(records)
    return BLOCK.pack(BLOCK.size, len(table.packed), len(records), LZMA2, table.dictionary,
                      bytes(6)) + table.packed


class PackedFile:
    def __init__(self, name, folder, data=b"", modified=1700000000, attributes=0x20):
        self.name, self.folder, self.data = name, folder, data
        self.modified, self.attributes = modified, attributes

    def size(self):
        return os.path.getsize(self.data) if isinstance(self.data, str) else len(self.data)


def _text(value):
    return value.encode("latin-1") if isinstance(value, str) else value


def _words(data, offset):
    """The 16-bit words of `data` found at even or odd `offset`, summed."""
    if offset % 2:
        data = b"\0" + data
    if len(data) % 2:
        data += b"\0"
    return sum(struct.unpack("<%dH" % (len(data) // 2), data))


def seal_pe_checksum(path, gap_start=0, gap_end=0):
    """Writes the PE checksum of the whole file, its field counted as zeros;
    the bytes from gap_start to gap_end are a hole of zeros and not read."""
    with open(path, "r+b") as f:
        (pe,) = struct.unpack_from("<I", f.read(0x40), 0x3C)
        field = pe + 4 + 20 + 64
        f.seek(field)
        f.write(b"\0\0\0\0")
        total = 0
        for start, end in ((0, gap_start), (gap_end, os.path.getsize(path))):
            f.seek(start)
            at = start
            while at < end:
                block = f.read(min(1 << 20, end - at))
                total += _words(block, at)
                at += len(block)
        while total > 0xFFFF:
            total = (total & 0xFFFF) + (total >> 16)
        f.seek(field)
        f.write(struct.pack("<I", total + os.path.getsize(path)))


def block_area(blocks):
    """The block table and the packed blocks after it."""
    at = BLOCK_TABLE.size + BLOCK.size * len(blocks)
    records = []
    for block in blocks:
        offset = at if block.offset is None else block.offset
        packed_size = len(block.packed) if block.packed_size is None else block.packed_size
        records.append(BLOCK.pack(offset, packed_size, block.unpacked, block.method,
                                  block.dictionary, block.reserved))
        at += len(block.packed)
    return (BLOCK_TABLE.pack(len(blocks), 0) + b"".join(records) +
            b"".join(block.packed for block in blocks))


def write_package(stub, path, files, settings=(), check=False, code_page=None, gap=0,
                  blocks=None, compression="lzma2-x86", spoil_entries=None):
    """Copies `stub` to `path` and appends the data area, after a hole of `gap`
    zero bytes (sparse where the file system allows). `settings` are (key,
    value) pairs; a file's data is bytes or the path of a file to copy.
    `code_page` adds "package/codepage"; `check` adds "package/check" last, the
    XXH32 of the data area with its own value counted as zeros. The PE
    checksum is set for the whole file, as the builders set it. With `blocks`
    the contents are those blocks behind their table, and "package/compression"
    says `compression`; "lzma2-x86-2" packs the entries too, their area then
    passed through `spoil_entries` when given."""
    shutil.copyfile(stub, path)
    settings = list(settings)
    if code_page is not None:
        settings.append(("package/codepage", str(code_page)))
    if blocks is not None:
        settings.append(("package/compression", compression))
    if check:
        settings.append(("package/check", b""))
    settings_area = b"".join(SETTING.pack(_text(k), _text(v)) for k, v in settings)
    entries_area = b"".join(
        ENTRY.pack(_text(f.name), _text(f.folder), f.size(), 0, f.modified, f.attributes, 0)
        for f in files)
    if blocks is not None and compression == "lzma2-x86-2":
        entries_area = packed_entry_table(entries_area)
        if spoil_entries:
            entries_area = spoil_entries(entries_area)
    with open(path, "r+b") as out:
        stub_end = out.seek(0, os.SEEK_END)
        data_offset = stub_end + gap
        out.seek(HEADER_OFFSET)
        out.write(struct.pack("<III", data_offset, len(settings_area), len(entries_area)))
        out.seek(data_offset)
        out.write(settings_area)
        out.write(entries_area)
        for f in files if blocks is None else ():
            if isinstance(f.data, str):
                with open(f.data, "rb") as source:
                    shutil.copyfileobj(source, out, 1 << 20)
            else:
                out.write(f.data)
        if blocks is not None:
            out.write(block_area(blocks))
        end = out.tell()
    if check:
        value_at = data_offset + len(settings_area) - 20
        with open(path, "r+b") as out:
            out.seek(value_at)
            out.write(b"xxh32:%08x" % xxh32_of_file(path, data_offset, end))
    seal_pe_checksum(path, stub_end, data_offset)
    return path


def wine_path(path):
    """The name Wine gives a Unix path (drive Z: maps to /)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")
