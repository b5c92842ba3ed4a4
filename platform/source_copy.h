// Reading a source file into the package: opening it once, and copying its
// bytes inside the kernel where the system can, with the same bytes shown
// read-only to a reader on a second thread meanwhile, so that they are hashed
// without a copy of their own.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

namespace platform {

/// Opens `path` for binary reading without waiting for a pipe's writer. Null,
/// with the C library's error number in `*failure` (ENOENT: missing), when not.
FILE* openSource(const char* path, int* failure);

enum class KernelCopy { Done, Refused, ReadFailed, WriteFailed };

/// The kernel copies this many bytes at a time and the reader follows right
/// behind, so that it finds the source's pages still in the processor's cache.
constexpr uint64_t KernelCopyPart = 256 << 10;

/// Receives the copied bytes in order, a part at a time, on another thread.
using ByteReader = void (*)(void* context, const uint8_t* bytes, size_t n);

/// Copies `size` bytes from the position of `from` to the position of `to`
/// (both unbuffered, nothing pending) and shows them to `reader`; both
/// positions advance. Refused, with nothing moved and nothing shown, where the
/// system cannot copy these files so (another file system, an old kernel, a
/// file that is not regular, a source that yields nothing so, Windows): the
/// caller copies them itself.
/// ReadFailed when the source ends early or shrinks meanwhile; WriteFailed
/// when `to` cannot take the bytes.
KernelCopy copyInKernel(FILE* from, FILE* to, uint64_t size, ByteReader reader, void* context);

}  // namespace platform
