/*
 * Turns activity values into their kinds and into the texts used in error messages.
 */
#include "platform/ActivityValue.h"

namespace platform {

ActivityType activityTypeOf(const ActivityValue& value) {
  // Works because the enumerators follow the variant's alternatives: a std::int32_t sits at index
  // 2, and Int is 2. Reordering one without the other mislabels values.
  return static_cast<ActivityType>(value.index());
}

std::string_view activityTypeName(ActivityType type) {
  switch (type) {
    case ActivityType::None:
      return "void";
    case ActivityType::Bool:
      return "boolean";
    case ActivityType::Int:
      return "int";
    case ActivityType::String:
      return "String";
    case ActivityType::Listener:
      return "CustCallbackListener";
  }
  // Reached just by a value outside the enumerators.
  return "?";
}

std::string describeActivityCall(std::string_view method, const std::vector<ActivityValue>& args) {
  std::string out(method);
  out += '(';
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i != 0) out += ", ";
    out += activityTypeName(activityTypeOf(args[i]));
  }
  out += ')';
  return out;
}

}  // namespace platform
