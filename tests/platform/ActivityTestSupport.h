#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Activity.h"
#include "platform/ActivityValue.h"

namespace platformtest {

// Arguments as comparable text: "String:abc", "int:3", "boolean:true", "listener", "void";
// a null listener shows as "null listener" so a test can tell it from a real one.
inline std::string show(const platform::ActivityValue& v) {
  using platform::ActivityType;
  switch (platform::activityTypeOf(v)) {
    case ActivityType::None:
      return "void";
    case ActivityType::Bool:
      return std::get<bool>(v) ? "boolean:true" : "boolean:false";
    case ActivityType::Int:
      return "int:" + std::to_string(std::get<std::int32_t>(v));
    case ActivityType::String:
      return "String:" + std::get<std::string>(v);
    case ActivityType::Listener:
      return std::get<std::shared_ptr<platform::CustCallbackListener>>(v) ? "listener"
                                                                          : "null listener";
  }
  return "?";
}

inline std::vector<std::string> show(const std::vector<platform::ActivityValue>& args) {
  std::vector<std::string> out;
  for (const auto& a : args) out.push_back(show(a));
  return out;
}

// Makes `activity` the current one for the lifetime of the object.
class CurrentActivity {
 public:
  explicit CurrentActivity(std::shared_ptr<platform::Activity> activity)
      : previous_(platform::Activity::setCurrent(std::move(activity))) {}
  ~CurrentActivity() { platform::Activity::setCurrent(std::move(previous_)); }
  CurrentActivity(const CurrentActivity&) = delete;
  CurrentActivity& operator=(const CurrentActivity&) = delete;

 private:
  std::shared_ptr<platform::Activity> previous_;
};

}  // namespace platformtest
