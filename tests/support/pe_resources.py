"""Reading an executable's resources and version block in the tests, through pefile."""
import struct

import pefile


def resources(path=None, data=None):
    """(pe, {(type, name, language): bytes}) of every resource of the file."""
    pe = pefile.PE(path, data=data)
    found = {}
    for type_ in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name in type_.directory.entries:
            for language in name.directory.entries:
                entry = language.data.struct
                found[(type_.id, name.id, language.id)] = pe.get_data(entry.OffsetToData,
                                                                      entry.Size)
    return pe, found


def version_values(block):
    """{path: raw value bytes} of a VS_VERSIONINFO block, keys joined by '\\'."""
    values = {}

    def walk(offset, prefix):
        length, value_length, kind = struct.unpack_from("<HHH", block, offset)
        end = block.index(b"\0\0", offset + 6)
        while (end - offset) % 2:
            end = block.index(b"\0\0", end + 1)
        key = block[offset + 6:end].decode("utf-16-le")
        value = (end + 2 + 3) & ~3
        size = value_length * 2 if kind == 1 else value_length
        path = prefix + "\\" + key if prefix is not None else ""
        values[path or "\\"] = block[value:value + size]
        child = (value + size + 3) & ~3
        while child < offset + length:
            walk(child, path)
            child = (child + struct.unpack_from("<H", block, child)[0] + 3) & ~3

    walk(0, None)
    return values
