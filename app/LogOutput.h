#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "engine/Engine.h"

// How a run writes its log: `--log-level quiet|info|debug` and `--log-format plain|json`.
// JSON is one object a line, {"frame":N,"level":"info","source":"game","text":"..."}, on
// the same stream as the plain line would be (information on standard output, warnings and
// errors on standard error). Undone when destroyed.
class LogOutput {
 public:
  LogOutput() = default;
  ~LogOutput();
  LogOutput(const LogOutput&) = delete;
  LogOutput& operator=(const LogOutput&) = delete;

  // False with `error` set for a level or format it does not know.
  bool configure(const std::optional<std::string>& level, const std::optional<std::string>& format,
                 std::string* error);

  static std::string jsonLine(long long frame, const char* level, const char* source,
                              std::string_view text);

 private:
  bool installed_ = false;
  engine::Engine::Handle hook_ = 0;
  // The frame lines belong to; written at each frame's start, read by any logging thread.
  std::atomic<long long> frame_{0};
};
