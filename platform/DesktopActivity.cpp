#include "platform/DesktopActivity.h"

#include "engine/Log.h"
#include "platform/ActivityStandIns.h"

namespace platform {

DesktopActivity::DesktopActivity(const nlohmann::json& settings) {
  static const nlohmann::json empty = nlohmann::json::object();
  if (!settings.is_object())
    engine::Log::warning("desktop activity: settings are not an object, defaults used");
  const ActivityStandIn::Context context{settings.is_object() ? settings : empty, native_};
  for (const auto& entry : ActivityStandIns::all()) {
    standIns_.push_back(entry.make(context));
    standIns_.back()->serve(methods_);
  }
}

void DesktopActivity::record(std::string_view method, const std::vector<ActivityValue>& args) {
  std::lock_guard lock(mutex_);
  calls_.push_back({std::string(method), args});
}

ActivityValue DesktopActivity::call(std::string_view method, std::vector<ActivityValue> args) {
  record(method, args);
  return methods_.invoke(method, args);
}

std::vector<ActivityCall> DesktopActivity::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void DesktopActivity::drain() { native_.drain(); }

}  // namespace platform
