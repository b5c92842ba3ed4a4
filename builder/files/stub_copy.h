// Writing out the extractor stub that the builder carries.
#pragma once

#include "common/file_operations.h"
#include "platform/embedded_stub.h"

/// Writes the stub's executable in blocks to the open file of `out`, through its buffer.
void writeStub(FileOperations& out, platform::StubImage image = platform::embeddedStub());
