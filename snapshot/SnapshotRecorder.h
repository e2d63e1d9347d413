#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "snapshot/DisplayList.h"
#include "snapshot/SnapshotSchedule.h"

namespace snapshot {

// Takes the pictures of a run. At the end of every frame the schedule names (after the frame's
// layout and mesh rebuilds) the main thread reads the screen into a display list; worker
// threads paint it and write DIR/frame-000123.png, so the frame loop only pays for the
// reading. Painting and encoding take far longer than reading, so up to kMaxWorkers pictures
// are made at once, each worker with its own fonts and at a lower priority than the frame
// loop. Lists wait in a queue of at most kMaxWaiting lists and kMaxWaitingBytes, so the frame
// loop runs on while the workers catch up (they are slowest at the start, loading fonts) and
// waits only when they are that far behind; memory stays bounded. The first write that fails
// stops the recording; it is logged on the main thread and failure() says why.
class SnapshotRecorder {
 public:
  static constexpr unsigned kMaxWorkers = 4;
  static constexpr int kWorkerNice = 10;  // workers run below the frame loop
  static constexpr std::size_t kMaxWaiting = 64;
  static constexpr std::size_t kMaxWaitingBytes = std::size_t(32) << 20;

  SnapshotRecorder(std::string directory, SnapshotSchedule schedule);
  ~SnapshotRecorder();
  SnapshotRecorder(const SnapshotRecorder&) = delete;
  SnapshotRecorder& operator=(const SnapshotRecorder&) = delete;

  // Makes the directory, starts the worker and hooks into the frame; false with `error` when
  // the directory cannot be made.
  bool start(std::string* error);
  // Unhooks, then waits until every queued picture is written.
  void stop();

  // What pictures show where nothing covers the screen (default opaque black, as a screen
  // would); set before start().
  void setBackground(const engine::Color& c) { background_ = c; }
  // "#RRGGBB" or "#RRGGBBAA"; nothing on anything else.
  static std::optional<engine::Color> parseColor(const std::string& text);

  // Queues the picture of the screen now as frame `frame`'s (main thread).
  void capture(long long frame);
  static std::string fileName(long long frame);

  int written() const;
  std::optional<std::string> failure() const;

 private:
  struct Job {
    long long frame;
    DisplayList list;
    std::size_t bytes;
  };
  void work();
  void reportFailure();

  std::string directory_;
  SnapshotSchedule schedule_;
  engine::Color background_{0, 0, 0, 1};
  std::uint64_t hook_ = 0;
  bool reported_ = false;  // main thread: the failure was logged

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  std::size_t waitingBytes_ = 0;
  bool closing_ = false;
  int written_ = 0;
  std::optional<std::string> failure_;
  std::vector<std::thread> workers_;
};

}  // namespace snapshot
