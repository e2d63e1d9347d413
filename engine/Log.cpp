#include "engine/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {

std::mutex& Log::mutex() {
  // Created on first use, so logging also works while other statics are being initialised.
  static std::mutex m;
  return m;
}

Log::Sink& Log::sink() {
  static Sink s;
  return s;
}

namespace {

std::atomic<LogVerbosity> gVerbosity{LogVerbosity::Info};
// Set only while a line is handed to the sink, on the writing thread.
thread_local LogSource tSource = LogSource::Host;

}  // namespace

void Log::write(LogLevel level, std::string_view line) { write(level, line, LogSource::Host); }

void Log::game(std::string_view line) { write(LogLevel::Info, line, LogSource::Game); }

LogSource Log::source() { return tSource; }

void Log::setVerbosity(LogVerbosity v) { gVerbosity = v; }

LogVerbosity Log::verbosity() { return gVerbosity; }

void Log::write(LogLevel level, std::string_view line, LogSource source) {
  if (level == LogLevel::Info && source == LogSource::Host &&
      gVerbosity.load(std::memory_order_relaxed) == LogVerbosity::Quiet)
    return;
  std::lock_guard lock(mutex());
  if (auto& s = sink()) {
    struct Scope {
      explicit Scope(LogSource s) { tSource = s; }
      ~Scope() { tSource = LogSource::Host; }
    } scope(source);
    s(level, line);
    return;
  }
  std::FILE* out = level == LogLevel::Info ? stdout : stderr;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

Log::Sink Log::setSink(Sink s) {
  std::lock_guard lock(mutex());
  Sink previous = std::move(sink());
  sink() = std::move(s);
  return previous;
}

}  // namespace engine
