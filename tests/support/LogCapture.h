#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace lhtest {

// Collects engine log lines for the lifetime of the object.
class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> lines() const;
  std::vector<std::string> texts(engine::LogLevel level) const;
  // True when some line of any level contains `fragment`.
  bool contains(const std::string& fragment) const;
  // True when some line is exactly `text`.
  bool has(const std::string& text) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  engine::Log::Sink previous_;
};

}  // namespace lhtest
