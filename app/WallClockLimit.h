#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// `run --timeout SECONDS`: once the limit has passed the run is asked to stop after the frame
// it is in, as SIGINT would. A frame that does not end within a grace time after that (a
// script in an endless loop) cannot stop in order; `onStuck` is called then, from the limit's
// own thread, and is expected to end the process.
class WallClockLimit {
 public:
  static constexpr double kGraceSeconds = 10;

  WallClockLimit(double seconds, std::function<void()> onStuck);
  // Ends the watch (the run is over).
  ~WallClockLimit();
  WallClockLimit(const WallClockLimit&) = delete;
  WallClockLimit& operator=(const WallClockLimit&) = delete;

  bool expired() const { return expired_.load(); }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool over_ = false;
  std::atomic<bool> expired_{false};
  std::thread thread_;
};
