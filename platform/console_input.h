// Typed input of the builder console.
// Both implementations read standard input one byte at a time, unbuffered by us.
#pragma once

namespace platform {

/// Reads one byte of standard input into `c`. Returns false at the end of the
/// input or on a read error; the caller then ends the run.
bool readInputByte(char* c);

/// Converts one typed character from the console's code page to the one the
/// program works in (OEM to ANSI on Windows; the identity elsewhere).
char typedToProgram(char c);

}  // namespace platform
