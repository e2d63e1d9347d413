#pragma once

#include <chrono>
#include <string>

#include "engine/Engine.h"

// What `run --stats FILE.json` reports of a run: frames, frames that missed their deadline at
// the target rate, the longest frame, peak memory, script errors, the exit code and its
// reason, wall time and the frame rate. It measures from its creation to write().
class RunStats {
 public:
  // Measures each frame's wall time from then on. In a deterministic run frames have no
  // deadline, so none is late.
  explicit RunStats(bool deterministic);
  ~RunStats();
  RunStats(const RunStats&) = delete;
  RunStats& operator=(const RunStats&) = delete;

  // The report as one JSON object; false with `error` when the file cannot be written.
  bool write(const std::string& file, int exitCode, const std::string& reason,
             std::string* error) const;

 private:
  using Clock = std::chrono::steady_clock;

  bool deterministic_;
  Clock::time_point started_;
  Clock::time_point frameStarted_;
  long long frames_ = 0;
  long long lateFrames_ = 0;
  double longestFrameMs_ = 0;
  engine::Engine::Handle startHook_ = 0;
  engine::Engine::Handle endHook_ = 0;
};
