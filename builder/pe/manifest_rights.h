// The rights a package asks Windows for, kept in its stub's manifest. Both
// builders set them with our own PE code on the stub's bytes before the copy
// is written, so that they write the same bytes; the version resource is
// rewritten afterwards, on the copy, as always.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "common/reporter.h"
#include "platform/embedded_stub.h"

/// `stub` with its manifest's execution level set to `level` into `out`; `out`
/// empty when the manifest asks for that level already. False, with "Error
/// find resource in " and `shownName` recorded in `report`, when the stub has
/// no manifest that names a level or its resources cannot be rebuilt.
bool stubWithRights(Reporter& report, platform::StubImage stub, const std::string& level,
                    const char* shownName, std::vector<uint8_t>* out);

/// The execution level named by the manifest of the executable whose first
/// `size` bytes are `image`; empty when it has none.
std::string manifestRights(const uint8_t* image, size_t size);
