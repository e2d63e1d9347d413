#pragma once

#include <mutex>

#include "engine/CpuRelax.h"

namespace Core::Net {

// A mutex for sections of a few instructions (a list append or swap) taken by a network thread
// and the main thread. Contended, it retries briefly before sleeping: the holder is about to
// let go, and a sleep would cost a futex wait and a wake-up for a lock held a few hundred
// nanoseconds.
class HandoffLock {
 public:
  void lock() {
    for (int i = 0; i < kSpins; ++i) {
      if (mutex_.try_lock()) return;
      engine::cpuRelax();
    }
    mutex_.lock();
  }
  bool try_lock() { return mutex_.try_lock(); }
  void unlock() { mutex_.unlock(); }

 private:
  static constexpr int kSpins = 64;

  std::mutex mutex_;
};

}  // namespace Core::Net
