#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/FrameGate.h"

namespace platform {

// A native-side thread of a stand-in: runs posted work in order, away from the caller's
// thread, the way vendor SDKs report back. Started on first post; on destruction the work
// still queued runs before the thread ends. In deterministic runs work is held until the start
// of the next frame and runs here then (see FrameGate).
class CallbackThread {
 public:
  CallbackThread() = default;
  ~CallbackThread();
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  void post(std::function<void()> work);
  // Blocks until everything posted so far has run. Returns at once on the thread itself.
  void drain();
  // The id of the worker; a default id before the first post.
  std::thread::id id() const;

 private:
  void run();
  void queue(std::function<void()> work);

  FrameGate gate_{[this](std::function<void()> work) { queue(std::move(work)); }};
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread::id id_;
  std::thread thread_;
};

}  // namespace platform
