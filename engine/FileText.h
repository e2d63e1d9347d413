#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// The whole text of a local file named on the command line or in a build list (input
// scripts, scenes). A regular file is read as it is. A pipe or device is read only while
// something writes to it, and must end within `wait`: a FIFO nobody has opened for writing,
// or a writer that never finishes, is refused instead of holding up the boot. A directory
// is refused.
class FileText {
 public:
  static constexpr std::chrono::milliseconds kPipeWait{10000};

  // The text, or nothing with `error` ("<path> is a directory", ...) set.
  static std::optional<std::string> read(const std::string& path, std::size_t maxBytes,
                                         std::string* error,
                                         std::chrono::milliseconds wait = kPipeWait);
};

}  // namespace engine
