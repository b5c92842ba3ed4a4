"""The contents area of a compressed package ("package/compression" =
"lzma2-x86"), decoded by Python's lzma module: the block table, then raw
LZMA2 blocks, some behind the x86 filter, or blocks stored as they are."""
import lzma
import struct
from dataclasses import dataclass

COMPRESSION_KEY = "package/compression"
LZMA2_X86 = "lzma2-x86"
LZMA2_X86_ENTRIES = "lzma2-x86-2"  # the entry table packed too
COMPRESSIONS = (LZMA2_X86, LZMA2_X86_ENTRIES)
TABLE_HEADER = struct.Struct("<II")
RECORD = struct.Struct("<QIIBB6s")
STORED, LZMA2, X86_LZMA2 = 0, 1, 2
MAX_BLOCK = 128 << 20


@dataclass
class Block:
    offset: int  # from the contents' start
    packed_size: int
    unpacked_size: int
    method: int
    dictionary: int


def dictionary_size(prop):
    """The dictionary an LZMA2 property byte stands for."""
    if prop > 40:
        raise ValueError("dictionary property %d" % prop)
    return 0xFFFFFFFF if prop == 40 else (2 | (prop & 1)) << (prop // 2 + 11)


def read_table(raw, start):
    """The blocks listed at `start`; raises ValueError when the table does not add up."""
    count, reserved = TABLE_HEADER.unpack_from(raw, start)
    if reserved:
        raise ValueError("table header reserved word not zero")
    blocks = []
    expected = TABLE_HEADER.size + count * RECORD.size
    for i in range(count):
        fields = RECORD.unpack_from(raw, start + TABLE_HEADER.size + i * RECORD.size)
        block = Block(*fields[:5])
        if fields[5] != bytes(6) or block.offset != expected:
            raise ValueError("block %d: reserved bytes or a gap" % i)
        if not 1 <= block.unpacked_size <= MAX_BLOCK or block.method > X86_LZMA2:
            raise ValueError("block %d: size %d, method %d" % (i, block.unpacked_size,
                                                               block.method))
        if block.method == STORED and (block.dictionary or
                                       block.packed_size != block.unpacked_size):
            raise ValueError("stored block %d" % i)
        expected += block.packed_size
        blocks.append(block)
    return blocks


def decode_block(packed, block):
    if block.method == STORED:
        return packed
    filters = [{"id": lzma.FILTER_X86}] if block.method == X86_LZMA2 else []
    filters.append({"id": lzma.FILTER_LZMA2, "dict_size": dictionary_size(block.dictionary)})
    decoder = lzma.LZMADecompressor(format=lzma.FORMAT_RAW, filters=filters)
    data = decoder.decompress(packed)
    if not decoder.eof or decoder.unused_data or len(data) != block.unpacked_size:
        raise ValueError("block at %d does not decode to its size" % block.offset)
    return data


def unpack_entry_table(area):
    """The entry records of a packed entry table: its record (offset 24,
    stored or LZMA2), then its packed bytes, the whole area."""
    fields = RECORD.unpack_from(area, 0)
    table = Block(*fields[:5])
    if (fields[5] != bytes(6) or table.offset != RECORD.size or table.method > LZMA2 or
            table.packed_size != len(area) - RECORD.size or table.unpacked_size % 544 or
            not 1 <= table.unpacked_size <= MAX_BLOCK):
        raise ValueError("entry table record %r" % (fields,))
    return decode_block(area[RECORD.size:], table)


def unpack(raw, start):
    """(the files' bytes as one stream, the offset after the last block)."""
    blocks = read_table(raw, start)
    pieces = []
    end = start + TABLE_HEADER.size + len(blocks) * RECORD.size
    for block in blocks:
        at = start + block.offset
        if at + block.packed_size > len(raw):
            raise ValueError("block at %d cut short" % block.offset)
        pieces.append(decode_block(raw[at:at + block.packed_size], block))
        end = at + block.packed_size
    return b"".join(pieces), end
