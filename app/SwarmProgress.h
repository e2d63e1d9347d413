#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "app/SwarmReport.h"

// What a swarm prints while it runs: on a terminal one line redrawn in place (done, running
// and failed bots, frames per second of the finished bots, the slowest running bot); else
// one plain line per finished bot.
class SwarmProgress {
 public:
  using Clock = std::chrono::steady_clock;

  SwarmProgress(std::ostream& out, bool terminal, std::size_t total);

  void finished(const BotResult& r);
  // At most a few times a second: the live line (terminal only).
  void tick(std::size_t running, const std::string& slowestBot, double slowestSeconds);
  void summary(const SwarmReport& report);

 private:
  std::string line(std::size_t running, const std::string& slowest, double seconds) const;

  std::ostream& out_;
  bool terminal_;
  std::size_t total_;
  std::size_t done_ = 0;
  std::size_t failed_ = 0;
  long long frames_ = 0;
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDraw_{};
};
