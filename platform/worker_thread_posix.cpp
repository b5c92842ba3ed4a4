#include <pthread.h>
#include <sched.h>
#include <stdlib.h>

#include "platform/worker_thread.h"

namespace platform {
namespace {

struct Start {
  ThreadJob job;
  void* context;
  pthread_t thread;
};

void* run(void* start) {
  Start* taken = static_cast<Start*>(start);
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

// The handle is the start record, freed once the thread is joined.
intptr_t startThread(ThreadJob job, void* context) {
  Start* start = static_cast<Start*>(malloc(sizeof(Start)));
  if (!start) return NoThread;
  start->job = job;
  start->context = context;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 64 << 10);
  bool started = pthread_create(&start->thread, &attributes, run, start) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) {
    free(start);
    return NoThread;
  }
  return reinterpret_cast<intptr_t>(start);
}

void joinThread(intptr_t thread) {
  Start* start = reinterpret_cast<Start*>(thread);
  pthread_join(start->thread, nullptr);
  free(start);
}

}  // namespace platform
