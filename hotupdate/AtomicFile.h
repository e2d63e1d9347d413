#pragma once

#include <string_view>

namespace HotUpdate {

// Replaces a file of the writable directory as a whole: the bytes go to a file in a side
// directory first and are renamed over the target, so an interrupted write never leaves a
// half-written file under the target's name.
class AtomicFile {
 public:
  AtomicFile() = delete;

  // `name` relative to the writable directory (refused, logged, when it would leave it);
  // `scratchDir` a directory of the writable directory on the same file system. False, logged,
  // when anything failed; the target then keeps its old content.
  static bool replace(std::string_view name, std::string_view bytes, std::string_view scratchDir);
};

}  // namespace HotUpdate
