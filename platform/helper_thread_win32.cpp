/*
 * Keeps one detached thread that runs jobs one after another, with a single slot instead of a
 * queue. runBeside fills the slot once it is empty, the thread runs what it finds there and then
 * empties it, and waitBeside sleeps until it is empty. One lock and one condition serve all three.
 */
#include <windows.h>

#include "platform/helper_thread.h"

namespace platform {
namespace {

// Made on first use and never destroyed: the thread may still wait in it when
// the program ends.
struct Helper {
  Helper() {
    InitializeSRWLock(&lock);
    InitializeConditionVariable(&changed);
    HANDLE thread = CreateThread(nullptr, 0, run, this, 0, nullptr);
    // Closing the handle does not end the thread; nothing joins it later.
    if (thread) CloseHandle(thread);
    started = thread != nullptr;
  }
  static DWORD WINAPI run(void* self) {
    Helper& h = *static_cast<Helper*>(self);
    AcquireSRWLockExclusive(&h.lock);
    for (;;) {
      while (!h.job) SleepConditionVariableSRW(&h.changed, &h.lock, INFINITE, 0);
      ReleaseSRWLockExclusive(&h.lock);
      // Run unlocked, but with the slot still filled, so that callers wait until the job has
      // returned.
      h.job(h.context);
      AcquireSRWLockExclusive(&h.lock);
      h.job = nullptr;
      WakeAllConditionVariable(&h.changed);
    }
  }

  SRWLOCK lock;
  CONDITION_VARIABLE changed;
  Job job = nullptr;
  void* context = nullptr;
  bool started = false;
};

Helper& helper() {
  static Helper* one = new Helper;
  return *one;
}

}  // namespace

bool runBeside(Job job, void* context) {
  Helper& h = helper();
  if (!h.started) return false;
  AcquireSRWLockExclusive(&h.lock);
  while (h.job) SleepConditionVariableSRW(&h.changed, &h.lock, INFINITE, 0);
  h.job = job;
  h.context = context;
  WakeAllConditionVariable(&h.changed);
  ReleaseSRWLockExclusive(&h.lock);
  return true;
}

void waitBeside() {
  Helper& h = helper();
  AcquireSRWLockExclusive(&h.lock);
  while (h.job) SleepConditionVariableSRW(&h.changed, &h.lock, INFINITE, 0);
  ReleaseSRWLockExclusive(&h.lock);
}

}  // namespace platform
