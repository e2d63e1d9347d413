#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/FrameGate.h"

namespace platform {

// A vendor SDK's own thread: posted work runs there once its latency has passed, in order of
// due time (work due at the same time in the order posted). Started on first post. On
// destruction work not yet due is dropped, as a process that goes away drops an SDK's
// pending reports. In deterministic runs the latency is counted in frames of the game clock
// instead (see FrameGate): the work still runs here, at the start of its frame.
class SdkThread {
 public:
  using Clock = std::chrono::steady_clock;

  SdkThread() = default;
  ~SdkThread();
  SdkThread(const SdkThread&) = delete;
  SdkThread& operator=(const SdkThread&) = delete;

  void post(std::chrono::milliseconds latency, std::function<void()> work);
  void post(std::function<void()> work) { post(std::chrono::milliseconds(0), std::move(work)); }
  // Blocks until everything posted so far (and everything that work posts) has run.
  // Returns at once on the thread itself.
  void drain();
  bool onThread() const;

 private:
  void run();
  void queue(Clock::time_point due, std::function<void()> work);

  FrameGate gate_{
      [this](std::function<void()> work) { queue(Clock::time_point::min(), std::move(work)); }};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::multimap<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> due_;
  std::uint64_t sequence_ = 0;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread::id id_;
  std::thread thread_;
};

}  // namespace platform
