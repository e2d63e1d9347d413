#pragma once

#include <string>
#include <vector>

// Which bots a swarm runs and the `luahost run` arguments of each. Bot i of n is named
// "bot-0007" (four digits at least); `{i}`, `{n}`, `{shard}` and `{bot}` in per-bot templates
// and in the passed-through run options become that bot's values.
struct SwarmPlan {
  std::string app;
  int bots = 0;
  int shard = 0;  // this run takes the bots whose number is `shard` modulo `shards`
  int shards = 1;
  std::string dataRoot;
  std::vector<std::string> eachSet;     // KEY=VALUE templates
  std::string eachInput;                // input file template, or empty
  std::vector<std::string> runOptions;  // after "--", templated

  // The bots of this shard, lowest first.
  std::vector<int> members() const;
  std::string botName(int i) const;
  std::string expand(const std::string& text, int i) const;
  std::string dataDir(int i) const;
  std::string logPath(int i, const char* stream) const;  // stream: "out" or "err"
  std::string statsPath(int i) const;
  // Arguments after the executable: run APP --data ... --set deviceId=... --stats ...
  std::vector<std::string> runArguments(int i) const;

  // "K/M" with 0 <= K < M; false on anything else.
  static bool parseShard(const std::string& text, int* shard, int* shards);
  // Why the passed-through options cannot be used by many bots at once, or empty.
  std::string checkRunOptions() const;
};
