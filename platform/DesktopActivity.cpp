#include "platform/DesktopActivity.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/Log.h"
#include "platform/ActivityStandIns.h"
#include "platform/CustCallbackListener.h"
#include "platform/PlatformTrace.h"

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
  {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::string(method), args});
  }
  // The trace holds what a call asked for; the group key stays out of it as out of the log.
  nlohmann::json traced = nlohmann::json::array();
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Index 1 is the second argument, so ("g1", "k") is traced as ["g1"].
    if (method == "vor_call_android_join_q_group" && i == 1) break;
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::monostate>)
            traced.push_back(nullptr);
          else if constexpr (std::is_same_v<V, std::shared_ptr<CustCallbackListener>>)
            traced.push_back("listener");
          else
            traced.push_back(v);
        },
        args[i]);
  }
  PlatformTrace::record("activity", method, {{"args", std::move(traced)}});
}

ActivityValue DesktopActivity::call(std::string_view method, std::vector<ActivityValue> args) {
  // Recording comes first, so a call whose handler throws is still listed.
  record(method, args);
  return methods_.invoke(method, args);
}

std::vector<ActivityCall> DesktopActivity::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void DesktopActivity::drain() { native_.drain(); }

}  // namespace platform
