#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace engine {
class LocalCompletion;
}

namespace platform {

// Puts a stand-in thread's work on the game clock in deterministic runs. Work is held until
// the frame its latency comes to (engine::LocalCompletion::framesFor); at the start of that
// frame the main thread lets it go to the owner's thread and waits until it has run, so what
// it reports (queued notifications, posted answers, state such as "an ad is ready") is there
// for that frame, and only then. The work still runs on the owner's thread.
//
// Work posted from inside held work (a report that follows a report) is held again, counted
// from the frame the first one ran in. Held work is posted from the main thread otherwise.
class FrameGate {
 public:
  // Queues work on the owner's thread, to run as soon as the thread gets to it.
  using RunOnThread = std::function<void(std::function<void()>)>;

  explicit FrameGate(RunOnThread runOnThread);
  // Work still held is dropped; a frame due to wait for it no longer does.
  ~FrameGate();
  FrameGate(const FrameGate&) = delete;
  FrameGate& operator=(const FrameGate&) = delete;

  // Whether work posted now is held: in deterministic runs, or inside held work.
  bool holding() const;
  void hold(std::chrono::milliseconds latency, std::function<void()> work);

 private:
  struct Item;
  struct Link {
    std::mutex mutex;
    FrameGate* gate = nullptr;
  };
  // Main thread, at the item's frame.
  void release(const std::shared_ptr<Item>& item);
  // The owner's thread.
  void runHeld(const std::shared_ptr<Item>& item);

  RunOnThread runOnThread_;
  std::shared_ptr<Link> link_;
  std::mutex mutex_;
  std::set<std::shared_ptr<Item>> held_;
  // Posts made by the held work now running; touched only on the owner's thread.
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> nested_;
};

}  // namespace platform
