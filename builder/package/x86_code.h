// Which files the x86 branch filter helps: Windows executables of x86 or
// x86-64 code, told by their headers.
#pragma once

#include <stddef.h>
#include <stdint.h>

/// Enough of a file's start to hold the headers of any usual executable.
constexpr uint32_t X86HeadSize = 4096;

/// True when `head`, a file's first `n` bytes, holds an MZ header pointing to
/// a PE header whose machine is i386 or AMD64.
bool holdsX86Code(const uint8_t* head, size_t n);
