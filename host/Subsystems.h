#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/SubsystemRecord.h"

// A set of subsystem records, put in order: the publish order follows the needs (records are
// taken by name, each after every one it needs), the frame steps and resets their ranks.
// linked() is the set of every record linked into the program, which the boot uses.
class Subsystems {
 public:
  static Subsystems& linked();

  // A record to be made when the set starts (what LH_SUBSYSTEM does), or one made already.
  void declare(std::string name, SubsystemRecord (*make)());
  void add(SubsystemRecord record);

  // Makes and orders the records and checks that they fit together; the first time it
  // succeeds it also registers their component types and stand-ins. Empty when all is well,
  // else what is wrong, in words; a set that failed to start stays failed.
  const std::optional<std::string>& start();
  // The setting keys every record reads, started or not (records in declaration order).
  std::vector<engine::SettingKey> settings() const;
  bool started() const { return started_ && !failure_; }

  // The rest is for a started set (an unstarted or failed one has no records in order).
  const std::vector<const SubsystemRecord*>& ordered() const { return ordered_; }
  const SubsystemRecord* find(std::string_view name) const;

  // Built-in modules first, then each record's types, in the publish order. A publisher that
  // throws is logged and skipped.
  void publishAll(script::Runtime& rt) const;
  // The steps of one place of the frame, by rank. A step that throws is logged and skipped.
  void runFrame(FramePlace place) const;
  // The whole-run managers' resets, by rank: on quit, then on restart (which adds its own).
  void clearForQuit() const;
  void clearForRestart() const;
  // The subsystems whose resets those run, in their order.
  std::vector<std::string> resetOrder(bool restart) const;
  // The subsystems whose steps one place of the frame runs, in their order.
  std::vector<std::string> frameOrder(FramePlace place) const;

 private:
  struct Declared {
    std::string name;
    SubsystemRecord (*make)();
  };
  struct Step {
    const SubsystemRecord* owner;
    const FrameStep* step;
  };
  struct Reset {
    const SubsystemRecord* owner;
    const ClearStep* step;
  };

  std::optional<std::string> order();
  std::optional<std::string> arrangeSteps();
  void clear(bool restart) const;

  std::vector<Declared> declared_;
  std::vector<SubsystemRecord> records_;
  std::vector<const SubsystemRecord*> ordered_;
  std::array<std::vector<Step>, 3> frame_;
  std::vector<Reset> resets_;
  bool started_ = false;
  std::optional<std::string> failure_;
};
