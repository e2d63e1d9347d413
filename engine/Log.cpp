/*
 * Sends each line to the installed sink or the standard streams under one mutex. The lock is held
 * during the sink call, so a sink must not log or call setSink itself.
 */
#include "engine/Log.h"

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

void Log::write(LogLevel level, std::string_view line) {
  std::lock_guard lock(mutex());
  if (auto& s = sink()) {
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
