#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/ActivityValue.h"

namespace platform {

// The application's main activity as the host sees it: extra methods called by name with
// plain arguments. A call the activity cannot serve throws ActivityError.
class Activity {
 public:
  virtual ~Activity() = default;

  virtual ActivityValue call(std::string_view method, std::vector<ActivityValue> args) = 0;

  // The process-wide current activity; empty until one is set. Safe from any thread.
  static std::shared_ptr<Activity> current();
  // Installs `activity` (or clears the slot) and returns the one it replaces.
  static std::shared_ptr<Activity> setCurrent(std::shared_ptr<Activity> activity);
};

}  // namespace platform
