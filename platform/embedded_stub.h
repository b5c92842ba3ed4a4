// The extractor stub's executable, carried inside the builder.
#pragma once

#include <stdint.h>

namespace platform {

struct StubImage {
  const unsigned char* bytes;
  uint32_t size;
};

/// The stub bytes; size 0 when the builder carries none.
StubImage embeddedStub();

}  // namespace platform
