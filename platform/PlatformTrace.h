#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

// What the game asked of the platform: every call a script causes on a stand-in SDK becomes one
// JSON line in a file of the writable directory, so a run can be checked afterwards
// ("the game showed a rewarded video with scenario X after level 3").
//
// A line: {"time": game clock in seconds, "frame": frame count, "sdk": ..., "call": ...,
// then the call's own members}. The file is the setting "platformTrace" (default
// "platform_trace.jsonl"); an empty name turns the trace off. The name must be a plain file
// name: one with a directory part is refused, so no setting writes outside the directory.
class PlatformTrace {
 public:
  static constexpr const char* kDefaultName = "platform_trace.jsonl";

  // Called on the main thread (the game clock is read there).
  static void record(std::string_view sdk, std::string_view call,
                     nlohmann::json fields = nlohmann::json::object());
  // Marks the start of a run, so the traces of several runs on one data directory can be told
  // apart: {"sdk": "host", "call": "run", "deterministic": ..., "scenarios": {...}}, the
  // scenarios being the `scenario` names of the settings (top level: "app"; and those of
  // the "ads", "taptap" and "gameCenter" objects), the ones given.
  static void recordRun(bool deterministic);
  // The file lines go to now; empty when the trace is off or its name is refused.
  static std::string path();

 private:
  static std::mutex& mutex();
};

}  // namespace platform
