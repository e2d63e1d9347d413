#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// JSON from files, bundles and command lines, read with its nesting bounded. Copying,
// writing or walking a value recurses once per level, so a document nested a million deep
// would overflow the stack long after it parsed; these readers refuse it while parsing,
// before any value that deep exists.
class BoundedJson {
 public:
  // Arrays and objects open at once, counting the outermost.
  static constexpr std::size_t kMaxDepth = 256;

  // The value of `text`; a discarded value with `error` set when it is not JSON or nests
  // deeper than kMaxDepth. Never throws.
  static nlohmann::json parse(std::string_view text, std::string* error = nullptr);
  // Whether `text` is JSON nested no deeper than kMaxDepth, without building it.
  static bool accept(std::string_view text, std::string* error = nullptr);
  // The reason given for a document nested too deep (for readers that count levels
  // themselves).
  static std::string tooDeep();
};

}  // namespace engine
