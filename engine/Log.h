#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };
// Whose line it is: the game's own prints, or the host's.
enum class LogSource { Host, Game };
// How much of the host's own output shows: quiet keeps the game's prints, warnings and
// errors; info adds the host's information lines; debug adds its switchable debug log even
// when the game has switched it off.
enum class LogVerbosity { Quiet, Info, Debug };

// The engine log: plain lines, no prefixes. Safe to call from any thread.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view line) { write(LogLevel::Info, line); }
  static void warning(std::string_view line) { write(LogLevel::Warning, line); }
  static void error(std::string_view line) { write(LogLevel::Error, line); }
  static void write(LogLevel level, std::string_view line);
  // A line a script printed.
  static void game(std::string_view line);
  // Inside a sink: whose line is being written.
  static LogSource source();

  static void setVerbosity(LogVerbosity v);
  static LogVerbosity verbosity();

  // Replaces where lines go; an empty sink restores the default (information to
  // stdout, warnings and errors to stderr). Returns the previous sink.
  static Sink setSink(Sink sink);

 private:
  static std::mutex& mutex();
  static Sink& sink();
  static void write(LogLevel level, std::string_view line, LogSource source);
};

}  // namespace engine
