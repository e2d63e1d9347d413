#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ActivityValue.h"

namespace platform {

// Raised by a call into the activity that the native side cannot serve: no activity, no
// method of that name and argument list, or an answer of another kind than the caller needs.
class ActivityError : public std::runtime_error {
 public:
  explicit ActivityError(const std::string& message) : std::runtime_error(message) {}

  static ActivityError noMethod(std::string_view method, const std::vector<ActivityValue>& args);
  static ActivityError noActivity();
  static ActivityError wrongResult(std::string_view method, ActivityType expected,
                                   ActivityType got);
};

}  // namespace platform
