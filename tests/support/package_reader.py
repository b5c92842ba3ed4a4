"""An independent reader of installation packages, for the tests and the demo."""
import struct
from dataclasses import dataclass

try:
    from support import block_contents
except ImportError:  # run from inside tests/support
    import block_contents

HEADER_OFFSET = 28
SETTING_SIZE = 50
ENTRY_SIZE = 544


def text_field(raw):
    """The NUL-terminated text of a fixed field; raises when the padding is not zero."""
    text, _, rest = raw.partition(b"\0")
    if rest.strip(b"\0"):
        raise ValueError("bytes after the terminator in %r" % raw)
    return text.decode("latin-1")


@dataclass
class Entry:
    name: str
    folder: str
    size: int
    modified: int
    attributes: int
    data: bytes


@dataclass
class Package:
    data_offset: int
    settings: list  # (key, value) in package order
    entries: list   # Entry in package order
    trailing: bytes  # whatever follows the last file's bytes


def read_package(raw):
    """Parses the bytes of a package; raises ValueError when they do not add up."""
    data_offset, settings_size, entries_size = struct.unpack_from("<3I", raw, HEADER_OFFSET)
    if settings_size % SETTING_SIZE:
        raise ValueError("settings area of %d bytes" % settings_size)
    at = data_offset
    settings = []
    for _ in range(settings_size // SETTING_SIZE):
        settings.append((text_field(raw[at:at + 30]), text_field(raw[at + 30:at + 50])))
        at += SETTING_SIZE
    compression = dict(settings).get(block_contents.COMPRESSION_KEY)
    area = raw[at:at + entries_size]
    at += entries_size
    if compression == block_contents.LZMA2_X86_ENTRIES:
        area = block_contents.unpack_entry_table(area)
    if len(area) % ENTRY_SIZE:
        raise ValueError("entries area of %d bytes" % len(area))
    records = []
    for i in range(len(area) // ENTRY_SIZE):
        record = area[i * ENTRY_SIZE:(i + 1) * ENTRY_SIZE]
        size, reserved1, modified, attributes, reserved2 = struct.unpack_from("<IIqII", record, 520)
        if reserved1 or reserved2:
            raise ValueError("reserved words not zero")
        records.append((text_field(record[:260]), text_field(record[260:520]), size, modified,
                        attributes))
    total = sum(record[2] for record in records)
    if compression in block_contents.COMPRESSIONS:
        stream, end = block_contents.unpack(raw, at)
    else:
        stream, end = raw[at:at + total], at + total
    if len(stream) != total:
        raise ValueError("contents of %d bytes for entries of %d" % (len(stream), total))
    entries = []
    at = 0
    for name, folder, size, modified, attributes in records:
        entries.append(Entry(name, folder, size, modified, attributes, stream[at:at + size]))
        at += size
    return Package(data_offset, settings, entries, raw[end:])
