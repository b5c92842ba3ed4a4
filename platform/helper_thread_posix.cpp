#include <pthread.h>

#include "platform/helper_thread.h"

namespace platform {
namespace {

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
      while (!h.job) pthread_cond_wait(&h.changed, &h.mutex);
      pthread_mutex_unlock(&h.mutex);
      h.job(h.context);
      pthread_mutex_lock(&h.mutex);
      h.job = nullptr;
      pthread_cond_broadcast(&h.changed);
    }
  }

  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t changed = PTHREAD_COND_INITIALIZER;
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
  pthread_mutex_lock(&h.mutex);
  while (h.job) pthread_cond_wait(&h.changed, &h.mutex);
  h.job = job;
  h.context = context;
  pthread_cond_broadcast(&h.changed);
  pthread_mutex_unlock(&h.mutex);
  return true;
}

void waitBeside() {
  Helper& h = helper();
  pthread_mutex_lock(&h.mutex);
  while (h.job) pthread_cond_wait(&h.changed, &h.mutex);
  pthread_mutex_unlock(&h.mutex);
}

}  // namespace platform
