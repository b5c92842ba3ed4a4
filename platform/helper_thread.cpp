// The standard library's threads serve both systems alike.
#include "platform/helper_thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {
namespace {

// Jobs come some dozens of microseconds apart, about what waking a thread from
// its condition costs; both sides look a while before they sleep.
template <typename Condition>
void spinWhile(Condition condition) {
  for (int i = 0; i < 4000 && condition(); ++i) std::this_thread::yield();
}

// Made on first use and never destroyed: the thread may still wait in it when
// the program ends.
struct Helper {
  Helper() {
    try {
      std::thread(&Helper::run, this).detach();
      started = true;
    } catch (const std::system_error&) {
      started = false;
    }
  }
  void run() {
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
      if (!job) {
        hold.unlock();
        spinWhile([this] { return !posted.load(std::memory_order_acquire); });
        hold.lock();
      }
      changed.wait(hold, [this] { return job != nullptr; });
      hold.unlock();
      job(context);
      hold.lock();
      job = nullptr;
      posted.store(false, std::memory_order_release);
      changed.notify_all();
    }
  }

  std::mutex mutex;
  std::condition_variable changed;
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
  spinWhile([&h] { return h.posted.load(std::memory_order_acquire); });
  std::unique_lock<std::mutex> hold(h.mutex);
  h.changed.wait(hold, [&h] { return h.job == nullptr; });
  h.job = job;
  h.context = context;
  h.posted.store(true, std::memory_order_release);
  h.changed.notify_all();
  return true;
}

void waitBeside() {
  Helper& h = helper();
  spinWhile([&h] { return h.posted.load(std::memory_order_acquire); });
  std::unique_lock<std::mutex> hold(h.mutex);
  h.changed.wait(hold, [&h] { return h.job == nullptr; });
}

}  // namespace platform
