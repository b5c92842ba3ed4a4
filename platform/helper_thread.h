// One helper thread for the whole run, which runs one job at a time beside the
// caller: the builder hashes on it while its main thread moves the bytes.
#pragma once

namespace platform {

using Job = void (*)(void* context);

/// Runs `job(context)` on the helper thread, after the job started before it
/// has finished, and returns at once. False, with nothing run, when the system
/// gave no thread: the caller does the job itself.
bool runBeside(Job job, void* context);

/// Waits until the job started last has finished; at once when there is none.
void waitBeside();

}  // namespace platform
