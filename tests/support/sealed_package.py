"""Adds the package's own records to a package file: "package/codepage" and
"package/check", after the settings it has, as the builder writes them."""
import struct

from package_writer import seal_pe_checksum
from xxh32 import xxh32

HEADER_OFFSET = 28
SETTING = struct.Struct("<30s20s")


def seal(path, code_page=None, check=True):
    """Rewrites the package at `path` with the records; returns its bytes."""
    with open(path, "rb") as f:
        raw = f.read()
    data_offset, settings_size, entries_size = struct.unpack_from("<3I", raw, HEADER_OFFSET)
    settings = raw[data_offset:data_offset + settings_size]
    rest = raw[data_offset + settings_size:]
    own = []
    if code_page is not None:
        own.append(SETTING.pack(b"package/codepage", str(code_page).encode()))
    check_at = len(settings) + len(own) * SETTING.size + 30
    if check:
        own.append(SETTING.pack(b"package/check", b""))
    settings += b"".join(own)
    head = bytearray(raw[:data_offset])
    struct.pack_into("<3I", head, HEADER_OFFSET, data_offset, len(settings), entries_size)
    area = bytearray(settings + rest)
    if check:
        value = b"xxh32:%08x" % xxh32(bytes(area))
        area[check_at:check_at + 20] = value.ljust(20, b"\0")
    with open(path, "wb") as f:
        f.write(bytes(head + area))
    seal_pe_checksum(path)
    with open(path, "rb") as f:
        return f.read()
