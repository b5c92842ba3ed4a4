// The command line the process was started with.
#pragma once

namespace platform {

/// The whole command line, the program's own name first, as the system hands
/// it over (GetCommandLineW on Windows); empty where the system keeps none
/// (POSIX, where the stub's logic runs only in tests).
const char16_t* commandLine();

}  // namespace platform
