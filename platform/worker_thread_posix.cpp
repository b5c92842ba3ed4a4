#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <time.h>

#include "platform/worker_thread.h"

namespace platform {
namespace {

struct Started {
  pthread_t thread;
};

void* run(void* start) {
  const ThreadStart* taken = static_cast<const ThreadStart*>(start);
  taken->job(taken->context);
  return nullptr;
}

}  // namespace

// Those of its affinity mask: a process held to fewer gains nothing from more.
uint32_t processorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  int count = CPU_COUNT(&set);
  return count > 0 ? static_cast<uint32_t>(count) : 1;
}

// A record freed once the thread is joined: pthread_t need not fit intptr_t.
intptr_t startThread(const ThreadStart* start) {
  Started* started = static_cast<Started*>(malloc(sizeof(Started)));
  if (!started) return NoThread;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 64 << 10);
  bool made =
      pthread_create(&started->thread, &attributes, run, const_cast<ThreadStart*>(start)) == 0;
  pthread_attr_destroy(&attributes);
  if (!made) {
    free(started);
    return NoThread;
  }
  return reinterpret_cast<intptr_t>(started);
}

// A thread that ends meanwhile is seen a moment late: a millisecond is
// little beside a chunk's decoding.
void pauseForThread(intptr_t) {
  timespec moment = {0, 1000000};
  nanosleep(&moment, nullptr);
}

void joinThread(intptr_t thread) {
  Started* started = reinterpret_cast<Started*>(thread);
  pthread_join(started->thread, nullptr);
  free(started);
}

}  // namespace platform
