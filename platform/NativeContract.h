#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ActivityValue.h"

namespace platform {

// The extra methods the game's own activity offers the host: names, parameter kinds in
// order and the kind of the answer. Each stand-in of the desktop activity declares the part it
// serves (its contract()); the whole contract is all of them, so the stand-in activities
// serve exactly these.
class NativeContract {
 public:
  struct Method {
    std::string name;
    std::vector<ActivityType> params;
    ActivityType result;
  };

  static const std::vector<Method>& methods();
  // Null when the activity has no method of that name.
  static const Method* find(std::string_view name);
};

}  // namespace platform
