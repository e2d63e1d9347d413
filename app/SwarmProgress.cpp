#include "app/SwarmProgress.h"

#include <cstdio>

SwarmProgress::SwarmProgress(std::ostream& out, bool terminal, std::size_t total)
    : out_(out), terminal_(terminal), total_(total) {}

std::string SwarmProgress::line(std::size_t running, const std::string& slowest,
                                double seconds) const {
  const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
  char buf[256];
  std::snprintf(buf, sizeof buf, "swarm: %zu/%zu done, %zu running, %zu failed, %.0f frames/s",
                done_, total_, running, failed_, elapsed > 0 ? double(frames_) / elapsed : 0.0);
  std::string s = buf;
  if (!slowest.empty()) {
    std::snprintf(buf, sizeof buf, ", slowest %s %.1f s", slowest.c_str(), seconds);
    s += buf;
  }
  return s;
}

void SwarmProgress::finished(const BotResult& r) {
  ++done_;
  if (!r.passed()) ++failed_;
  frames_ += r.frames.value_or(0);
  if (terminal_) {
    if (!r.passed()) out_ << "\r\033[K" << r.bot << " failed: " << r.reason << "\n";
    return;
  }
  char wall[32];
  std::snprintf(wall, sizeof wall, "%.2f", r.wallSeconds);
  out_ << r.bot << " exit " << (r.exitCode ? std::to_string(*r.exitCode) : "none") << " in " << wall
       << " s";
  if (r.frames) out_ << ", " << *r.frames << " frames";
  if (!r.passed() && !r.reason.empty()) out_ << ": " << r.reason;
  out_ << std::endl;
}

void SwarmProgress::tick(std::size_t running, const std::string& slowestBot,
                         double slowestSeconds) {
  if (!terminal_) return;
  const auto now = Clock::now();
  if (now - lastDraw_ < std::chrono::milliseconds(200)) return;
  lastDraw_ = now;
  out_ << "\r\033[K" << line(running, slowestBot, slowestSeconds) << std::flush;
}

void SwarmProgress::summary(const SwarmReport& report) {
  if (terminal_) out_ << "\r\033[K";
  const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
  char buf[256];
  std::snprintf(buf, sizeof buf, "swarm: %zu bots, %zu passed, %zu failed in %.1f s",
                report.results.size(), report.results.size() - report.failed(), report.failed(),
                elapsed);
  out_ << buf << std::endl;
}
