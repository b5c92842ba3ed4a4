#include <pthread.h>
#include <sched.h>

#include <atomic>

#include "platform/helper_thread.h"

namespace platform {
namespace {

// Jobs come some dozens of microseconds apart, about what waking a thread from
// its condition costs; both sides look a while before they sleep.
template <typename Condition>
void spinWhile(Condition condition) {
  for (int i = 0; i < 4000 && condition(); ++i) sched_yield();
}

// Made on first use and never destroyed: the thread may still wait in it when
// the program ends.
struct Helper {
  Helper() {
    pthread_t thread;
    started = pthread_create(&thread, nullptr, run, this) == 0;
    if (started) pthread_detach(thread);
  }
  static void* run(void* self) {
    Helper& h = *static_cast<Helper*>(self);
    pthread_mutex_lock(&h.mutex);
    for (;;) {
      if (!h.job) {
        pthread_mutex_unlock(&h.mutex);
        spinWhile([&] { return !h.posted.load(std::memory_order_acquire); });
        pthread_mutex_lock(&h.mutex);
      }
      while (!h.job) pthread_cond_wait(&h.changed, &h.mutex);
      pthread_mutex_unlock(&h.mutex);
      h.job(h.context);
      pthread_mutex_lock(&h.mutex);
      h.job = nullptr;
      h.posted.store(false, std::memory_order_release);
      pthread_cond_broadcast(&h.changed);
    }
  }

  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
  Job job = nullptr;
  void* context = nullptr;
  std::atomic<bool> posted{false};  // a job is waiting or running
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
  spinWhile([&] { return h.posted.load(std::memory_order_acquire); });
  pthread_mutex_lock(&h.mutex);
  while (h.job) pthread_cond_wait(&h.changed, &h.mutex);
  h.job = job;
  h.context = context;
  h.posted.store(true, std::memory_order_release);
  pthread_cond_broadcast(&h.changed);
  pthread_mutex_unlock(&h.mutex);
  return true;
}

void waitBeside() {
  Helper& h = helper();
  spinWhile([&] { return h.posted.load(std::memory_order_acquire); });
  pthread_mutex_lock(&h.mutex);
  while (h.job) pthread_cond_wait(&h.changed, &h.mutex);
  pthread_mutex_unlock(&h.mutex);
}

}  // namespace platform
