// The code page of the builder's texts: file names from the system and
// folders from the description.
#pragma once

#include <stdint.h>

namespace platform {

/// Windows: the ANSI code page. POSIX: UTF-8 (65001), in which names are bytes.
uint32_t namesCodePage();

}  // namespace platform
