#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// One bot: a child `luahost run` with its standard output and error in files. Finished bots
// are collected with `reap`, which also gives each one's peak resident memory.
class BotProcess {
 public:
  struct Exit {
    pid_t pid = 0;
    int exitCode = 0;  // the child's code, or 128 + the signal that ended it
    int signal = 0;
    long peakRssKiB = 0;
  };

  // False with `error` set when the child cannot be started.
  static bool spawn(const std::string& exe, const std::vector<std::string>& args,
                    const std::string& outPath, const std::string& errPath, pid_t* pid,
                    std::string* error);
  // A child that has ended, without waiting; nothing when none has.
  static std::optional<Exit> reap();
  // The executable of this process, for starting bots of the same build.
  static std::string selfExecutable();
};
