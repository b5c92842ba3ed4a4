"""A PE image's base relocations, read strictly, and the image as the loader
makes it at another base: every 32-bit word they name moved by the distance."""
import struct

import pefile

BASE_RELOCATION_DIRECTORY = 5
ABSOLUTE, HIGHLOW = 0, 3  # padding, a 32-bit address
RELOCS_STRIPPED = 0x0001  # IMAGE_FILE_RELOCS_STRIPPED
DYNAMIC_BASE, NX_COMPAT = 0x0040, 0x0100  # IMAGE_DLLCHARACTERISTICS_*
PAGE = 0x1000


def relocation_sites(pe):
    """The RVAs of the words the base relocations name, in order. Raises
    ValueError unless the directory is one well-formed run of blocks, each
    for one page of the image, naming only 32-bit words inside the image."""
    directory = pe.OPTIONAL_HEADER.DATA_DIRECTORY[BASE_RELOCATION_DIRECTORY]
    if directory.VirtualAddress == 0 or directory.Size == 0:
        raise ValueError("no base relocation directory")
    data = pe.get_data(directory.VirtualAddress, directory.Size)
    if len(data) != directory.Size:
        raise ValueError("the base relocation directory lies outside the file")
    size_of_image = pe.OPTIONAL_HEADER.SizeOfImage
    sites, at, pages = [], 0, set()
    while at < len(data):
        if at + 8 > len(data):
            raise ValueError(f"a block header crosses the directory's end at {at}")
        page, block = struct.unpack_from("<II", data, at)
        if block < 8 or block % 4 or at + block > len(data):
            raise ValueError(f"block at {at} has a bad size {block}")
        if page % PAGE or page >= size_of_image or page in pages:
            raise ValueError(f"block at {at} is for page {page:#x}")
        pages.add(page)
        for (entry,) in struct.iter_unpack("<H", data[at + 8:at + block]):
            kind, offset = entry >> 12, entry & 0xFFF
            if kind == ABSOLUTE:
                continue
            if kind != HIGHLOW:
                raise ValueError(f"relocation of type {kind} at {page + offset:#x}")
            if page + offset + 4 > size_of_image:
                raise ValueError(f"relocation at {page + offset:#x} beyond the image")
            sites.append(page + offset)
        at += block
    if len(set(sites)) != len(sites):
        raise ValueError("a word is relocated twice")
    return sites


def rebase(data, new_base):
    """`data` (an image, maybe with a package after it) rebased to `new_base`,
    as the loader relocates it there: its relocated words moved, ImageBase
    set, the PE checksum made right again."""
    pe = pefile.PE(data=bytes(data))
    out = bytearray(data)
    delta = new_base - pe.OPTIONAL_HEADER.ImageBase
    for rva in relocation_sites(pe):
        at = pe.get_offset_from_rva(rva)
        if at is None or at + 4 > len(out):
            raise ValueError(f"relocation at {rva:#x} has no bytes in the file")
        (word,) = struct.unpack_from("<I", out, at)
        struct.pack_into("<I", out, at, (word + delta) & 0xFFFFFFFF)
    header = pe.OPTIONAL_HEADER.get_file_offset()
    struct.pack_into("<I", out, header + 28, new_base)  # ImageBase
    struct.pack_into("<I", out, header + 64, pefile.PE(data=bytes(out)).generate_checksum())
    return bytes(out)
