#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class CustCallbackListener;

// One argument or result of an activity method: what the native side can take or answer.
using ActivityValue = std::variant<std::monostate, bool, std::int32_t, std::string,
                                   std::shared_ptr<CustCallbackListener>>;

// The kinds of ActivityValue, in the order of the variant's alternatives.
enum class ActivityType { None, Bool, Int, String, Listener };

ActivityType activityTypeOf(const ActivityValue& value);

// The native side's name of the kind: "void", "boolean", "int", "String", "CustCallbackListener".
std::string_view activityTypeName(ActivityType type);

// "name(int, String)": how a call looks to the native side, for error messages.
std::string describeActivityCall(std::string_view method, const std::vector<ActivityValue>& args);

}  // namespace platform
