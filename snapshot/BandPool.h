#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace snapshot {

// Helper threads that the PNG encoder hands a picture's bands to, started once for the process.
// Starting threads for every picture cost more than it saved: each start and exit remaps
// memory, and the kernel interrupts every core the process runs on, the frame loop's too.
// A caller waiting for its jobs runs queued jobs itself (its own or another caller's), so
// any number of callers share the helpers without waiting on one another for ever.
class BandPool {
 public:
  static constexpr unsigned kHelpers = 3;
  static constexpr int kHelperNice = 10;
  static BandPool& instance();
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  // Runs every job and returns when all have run: the first on the calling thread, the others
  // on helpers or on the calling thread, whichever is free first. Jobs must not throw.
  void run(std::vector<std::function<void()>>& jobs);

 private:
  BandPool() = default;
  struct Batch {
    std::size_t left = 0;
  };
  struct Task {
    std::function<void()>* job;
    Batch* batch;
  };
  void help();
  // Runs one queued task (lock held on entry and on return).
  void runOne(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable queued_, finished_;
  std::deque<Task> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> helpers_;
};

}  // namespace snapshot
