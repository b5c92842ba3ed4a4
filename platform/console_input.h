// Typed input of the builder console.
// Both implementations read standard input one byte at a time, unbuffered by us.
#pragma once

#include <string>

namespace platform {

/// Reads one byte of standard input into `c`. Returns false at the end of the
/// input or on a read error; the caller then ends the run.
bool readInputByte(char* c);

/// One typed line from the console's code page (OEM on Windows) in UTF-8, the
/// form the builder holds its texts in; as it is elsewhere.
std::string typedToUtf8(const std::string& line);

}  // namespace platform
