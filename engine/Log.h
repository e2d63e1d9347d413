#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine log: plain lines, no prefixes. Safe to call from any thread.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view line) { write(LogLevel::Info, line); }
  static void warning(std::string_view line) { write(LogLevel::Warning, line); }
  static void error(std::string_view line) { write(LogLevel::Error, line); }
  static void write(LogLevel level, std::string_view line);

  // Replaces where lines go; an empty sink restores the default (information to
  // stdout, warnings and errors to stderr). Returns the previous sink.
  static Sink setSink(Sink sink);

 private:
  static std::mutex& mutex();
  static Sink& sink();
};

}  // namespace engine
