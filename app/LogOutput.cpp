/*
 * Sets the engine's log verbosity and, for JSON, puts its own sink in place of the plain one. A
 * frame-start hook keeps the current frame number in an atomic, and the sink stamps it on each
 * line. The destructor takes hook and sink away again.
 */
#include "app/LogOutput.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Time.h"

// Hook and sink both capture `this`, so they must be gone before the object is. Verbosity goes
// back to Info, not to whatever was set before `configure`.
LogOutput::~LogOutput() {
  if (hook_) engine::Engine::instance().removeHook(hook_);
  if (installed_) engine::Log::setSink(nullptr);
  engine::Log::setVerbosity(engine::LogVerbosity::Info);
}

// The level takes effect before the format is looked at, so an unknown format returns false with
// the new level already set. An absent level changes nothing.
bool LogOutput::configure(const std::optional<std::string>& level,
                          const std::optional<std::string>& format, std::string* error) {
  if (level) {
    if (*level == "quiet") {
      engine::Log::setVerbosity(engine::LogVerbosity::Quiet);
    } else if (*level == "info") {
      engine::Log::setVerbosity(engine::LogVerbosity::Info);
    } else if (*level == "debug") {
      engine::Log::setVerbosity(engine::LogVerbosity::Debug);
    } else {
      *error = "--log-level takes quiet, info or debug, not '" + *level + "'";
      return false;
    }
  }
  if (!format || *format == "plain") return true;
  if (*format != "json") {
    *error = "--log-format takes plain or json, not '" + *format + "'";
    return false;
  }
  // Lines logged before the first frame starts carry frame 0.
  hook_ = engine::Engine::instance().onFrameStart([this] { frame_ = engine::Time::frameCount(); });
  installed_ = true;
  engine::Log::setSink([this](engine::LogLevel lv, std::string_view text) {
    const char* name = lv == engine::LogLevel::Info      ? "info"
                       : lv == engine::LogLevel::Warning ? "warning"
                                                         : "error";
    const char* source = engine::Log::source() == engine::LogSource::Game ? "game" : "host";
    const std::string line = jsonLine(frame_.load(), name, source, text);
    std::FILE* out = lv == engine::LogLevel::Info ? stdout : stderr;
    // The line goes out in one call, newline included, so lines from several threads do not mix.
    // The flush shows it at once even when the output is a pipe.
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
  });
  return true;
}

// An indent of -1 keeps the object on one line, and line breaks inside `text` are escaped, so one
// line is one record.
std::string LogOutput::jsonLine(long long frame, const char* level, const char* source,
                                std::string_view text) {
  // Bytes that are not UTF-8 (a script may print any) become U+FFFD rather than an exception.
  return nlohmann::json{{"frame", frame}, {"level", level}, {"source", source}, {"text", text}}
             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
         "\n";
}
