#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

// Hands the result of background work to the main thread. In paced runs the result arrives at
// the start of the first frame after the work is done. In deterministic runs it arrives at the
// start of a frame fixed when the work was asked for, the main thread waiting for the worker if
// it is late, so a repeated run sees every such completion in the same frame whatever the
// threads did:
//   - work that waits on nothing outside the process (a file read, a bundle decode), expect():
//     `engine.localWorkFrames` (setting, default 1) frames after the one it was asked in;
//   - a transfer to a peer (an HTTP request), expectPeer(): `engine.peerWorkFrames` (setting,
//     default 1) frames after. The wait is bounded by the transfer's own time-outs, which end
//     the work as a failure: a time-out, too, arrives at the set frame.
//   auto done = LocalCompletion::expect();         // main thread, as the work is asked for
//   worker:  done->finish([result] { use(result); });
//   main thread, when the work is dropped before a worker took it:  done->cancel();
class LocalCompletion : public std::enable_shared_from_this<LocalCompletion> {
 public:
  static std::shared_ptr<LocalCompletion> expect();
  static std::shared_ptr<LocalCompletion> expectPeer();

  // Frames after the asking one at which local or peer work arrives in deterministic runs.
  static long long localFrames();
  static long long peerFrames();
  // Work on the game clock (a stand-in SDK's answer): in deterministic runs it is due `frames`
  // (at least 1) frames from now, and at that frame `onDue` runs on the main thread before it
  // waits for finish(), so a worker can be held back until its frame comes. In paced runs
  // `onDue` runs at once and the result is posted when finished, as with expect().
  static std::shared_ptr<LocalCompletion> expectIn(long long frames, std::function<void()> onDue);
  // The frames a latency takes at the target frame rate: ceil(ms * fps / 1000), at least 1,
  // so an answer never comes in the frame that asked for it (500 ms at 30 fps: 15 frames).
  static long long framesFor(std::chrono::milliseconds latency);

  // Any thread, once: the work is over; `onMain` runs on the main thread when its frame comes.
  void finish(std::function<void()> onMain);
  // Main thread: the work will never finish; the frame it was due in no longer waits for it.
  void cancel();
  // Whether the result is handed over at a set frame (a deterministic run).
  bool scheduled() const { return scheduled_; }
  // Main thread: a scheduled completion's frame has come and what it finished with has run.
  bool delivered() const { return delivered_; }

 private:
  LocalCompletion() = default;
  static std::shared_ptr<LocalCompletion> expectAfter(long long frames);
  // Main thread, at the due frame: waits for the worker, then runs what it finished with.
  void deliver();

  std::function<void()> onDue_;  // expectIn: run at the due frame before waiting
  bool scheduled_ = false;       // deterministic: delivered at a frame; else posted when finished
  bool delivered_ = false;       // main thread
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  bool cancelled_ = false;
  std::function<void()> onMain_;
};

}  // namespace engine
