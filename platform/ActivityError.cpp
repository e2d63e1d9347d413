/*
 * Builds the message texts for failed activity calls; the factories return the error by value and
 * leave the throw to their caller.
 */
#include "platform/ActivityError.h"

namespace platform {

// The text names argument kinds, not their values: restartApp called with one number gives "no
// method restartApp(int) on the activity".
ActivityError ActivityError::noMethod(std::string_view method,
                                      const std::vector<ActivityValue>& args) {
  return ActivityError("no method " + describeActivityCall(method, args) + " on the activity");
}

ActivityError ActivityError::noActivity() { return ActivityError("no current activity"); }

ActivityError ActivityError::wrongResult(std::string_view method, ActivityType expected,
                                         ActivityType got) {
  std::string message(method);
  message += " answered ";
  message += activityTypeName(got);
  message += " where ";
  message += activityTypeName(expected);
  message += " was expected";
  return ActivityError(message);
}

}  // namespace platform
