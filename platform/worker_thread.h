// Threads that each run one job beside the caller until it waits for them:
// the stub decodes blocks on them while its main thread writes files. A job
// shares with the caller only what it publishes through atomics; the rest the
// caller reads once the thread is joined.
#pragma once

#include <stdint.h>

namespace platform {

using ThreadJob = void (*)(void* context);

/// What a thread runs: `job(context)`. It stays in place until the thread is joined.
struct ThreadStart {
  ThreadJob job;
  void* context;
};

constexpr intptr_t NoThread = 0;

/// The processors this process may run on; at least 1.
uint32_t processorCount();

/// Runs `start` on a new thread with a small stack (64 KiB); NoThread when
/// the system gave none: the caller then runs the job itself.
intptr_t startThread(const ThreadStart* start);

/// Waits a moment (about a millisecond), less when the thread's job returns
/// meanwhile: a pause for a caller waiting on what the job publishes.
void pauseForThread(intptr_t thread);

/// Waits until the thread's job has returned, then releases the thread.
void joinThread(intptr_t thread);

}  // namespace platform
