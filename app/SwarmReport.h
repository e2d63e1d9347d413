#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// What a swarm learned of its bots: one record per bot, totals with percentiles, and the
// same as JUnit test cases. Shards' reports merge into one.
struct BotResult {
  int index = 0;
  std::string bot;
  std::optional<int> exitCode;  // none: never started
  std::string reason;           // one line; empty for a bot that passed
  std::optional<long long> frames;
  std::optional<long long> lateFrames;
  std::optional<double> longestFrameMs;
  std::optional<long long> scriptErrors;
  long peakRssKiB = 0;
  double wallSeconds = 0;
  std::string log;  // the bot's standard error

  bool passed() const { return exitCode && *exitCode == 0; }
};

class SwarmReport {
 public:
  int bots = 0;                     // how many bots the whole swarm has, over every shard
  std::vector<std::string> shards;  // "K/M" of each shard this report covers
  std::vector<BotResult> results;

  // The run's own figures, from the file `luahost run --stats` wrote; a missing or unreadable
  // file leaves them unknown.
  static void readStats(const std::string& path, BotResult* r);
  // The reason for a failed bot when its stats give none: the last "luahost ..." line of its
  // error log, else its last line.
  static std::string lastLine(const std::string& path);

  nlohmann::json toJson() const;
  static std::optional<SwarmReport> fromJson(const nlohmann::json& j, std::string* error);
  std::string toJUnit() const;
  // Bots of the swarm that no record covers.
  std::vector<int> missing() const;
  std::size_t failed() const;

  // Adds another shard's report; false with `error` on a bot seen twice or another swarm size.
  bool merge(const SwarmReport& other, std::string* error);
};
