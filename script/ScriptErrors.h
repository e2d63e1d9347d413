#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace script {

// Every script error the host logs (a failed call with its traceback, a chunk that does not
// compile, a routine that died) goes through here, so that a run can count them and stop at
// the first. Safe from any thread.
class ScriptErrors {
 public:
  // Logs `traceback` at error level and counts it.
  static void report(std::string_view traceback);
  static std::uint64_t count();
  // The first line of the first error since the last reset.
  static std::optional<std::string> first();
  static void reset();
};

}  // namespace script
