"""XXH32 (seed 0), by Debian's libxxhash: the hash of the "package/check" record."""
import ctypes

_lib = ctypes.CDLL("libxxhash.so.0")
_lib.XXH32.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_uint32]
_lib.XXH32.restype = ctypes.c_uint32
_lib.XXH32_createState.restype = ctypes.c_void_p
_lib.XXH32_reset.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
_lib.XXH32_update.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
_lib.XXH32_digest.argtypes = [ctypes.c_void_p]
_lib.XXH32_digest.restype = ctypes.c_uint32
_lib.XXH32_freeState.argtypes = [ctypes.c_void_p]


def xxh32(data):
    return _lib.XXH32(bytes(data), len(data), 0)


def xxh32_of_file(path, start, end):
    """The hash of bytes start..end of the file at `path`, read in parts."""
    state = _lib.XXH32_createState()
    _lib.XXH32_reset(state, 0)
    try:
        with open(path, "rb") as f:
            f.seek(start)
            left = end - start
            while left:
                chunk = f.read(min(left, 16 << 20))
                if not chunk:
                    raise ValueError("file shorter than the range")
                _lib.XXH32_update(state, chunk, len(chunk))
                left -= len(chunk)
        return _lib.XXH32_digest(state)
    finally:
        _lib.XXH32_freeState(state)
