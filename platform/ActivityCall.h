#pragma once

#include <string>
#include <vector>

#include "platform/ActivityValue.h"

namespace platform {

// One call that reached an activity stand-in, kept so a run or a test can look back at it.
struct ActivityCall {
  std::string method;
  std::vector<ActivityValue> args;
};

}  // namespace platform
