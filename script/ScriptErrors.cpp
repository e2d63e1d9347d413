/*
 * Logs script errors, counts them and keeps the first line of the first one since a reset. The
 * count is atomic, while the text is guarded by a mutex.
 */
#include "script/ScriptErrors.h"

#include <atomic>
#include <mutex>

#include "engine/Log.h"

namespace script {

namespace {

std::atomic<std::uint64_t> errors{0};
std::mutex firstMutex;
std::optional<std::string> firstLine;

}  // namespace

void ScriptErrors::report(std::string_view traceback) {
  engine::Log::error(traceback);
  {
    std::lock_guard lock(firstMutex);
    // Without a newline, find returns npos and substr keeps the whole text.
    if (!firstLine) firstLine = std::string(traceback.substr(0, traceback.find('\n')));
  }
  errors.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t ScriptErrors::count() { return errors.load(std::memory_order_relaxed); }

std::optional<std::string> ScriptErrors::first() {
  std::lock_guard lock(firstMutex);
  return firstLine;
}

void ScriptErrors::reset() {
  std::lock_guard lock(firstMutex);
  firstLine.reset();
  errors.store(0, std::memory_order_relaxed);
}

}  // namespace script
