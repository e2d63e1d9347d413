/*
 * Times each frame with a pair of engine hooks and writes the totals as one line of JSON. The
 * hooks capture this, so the object must stay at one address and remove them before it goes.
 * Script errors, peak memory and the target rate are read only when the report is written.
 */
#include "app/RunStats.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "script/ScriptErrors.h"

namespace {

// A target of zero or less counts as unset, which keeps it out of the division in the end hook.
int frameRate() {
  const int rate = engine::Application::targetFrameRate();
  return rate > 0 ? rate : engine::Application::kDefaultFrameRate;
}

}  // namespace

RunStats::RunStats(bool deterministic) : deterministic_(deterministic), started_(Clock::now()) {
  auto& engine = engine::Engine::instance();
  startHook_ = engine.onFrameStart([this] { frameStarted_ = Clock::now(); });
  endHook_ = engine.onFrameEnd([this] {
    const double ms =
        std::chrono::duration<double, std::milli>(Clock::now() - frameStarted_).count();
    ++frames_;
    if (ms > longestFrameMs_) longestFrameMs_ = ms;
    // At 30 fps the deadline is 33.3 ms, so a 40 ms frame is late. The rate is read per frame
    // because it can change during a run.
    if (!deterministic_ && ms > 1000.0 / frameRate()) ++lateFrames_;
  });
}

RunStats::~RunStats() {
  auto& engine = engine::Engine::instance();
  engine.removeHook(startHook_);
  engine.removeHook(endHook_);
}

bool RunStats::write(const std::string& file, int exitCode, const std::string& reason,
                     std::string* error) const {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);  // ru_maxrss is in KiB on Linux
  const nlohmann::json report = {
      {"frames", frames_},
      {"lateFrames", lateFrames_},
      {"longestFrameMs", longestFrameMs_},
      {"peakRssKiB", static_cast<long long>(usage.ru_maxrss)},
      {"scriptErrors", script::ScriptErrors::count()},
      {"exitCode", exitCode},
      {"reason", reason},
      {"wallSeconds", std::chrono::duration<double>(Clock::now() - started_).count()},
      {"fps", frameRate()},
  };
  errno = 0;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // Invalid UTF-8, which a script's error text may contain, is replaced; by default dump() would
  // throw.
  if (out) out << report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  out.close();
  // Tested after close(), whose final flush can be what fails.
  if (!out) {
    *error = "cannot write " + file + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
  }
  return true;
}
