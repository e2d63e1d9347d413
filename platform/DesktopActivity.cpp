#include "platform/DesktopActivity.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/Log.h"
#include "platform/CustCallbackListener.h"
#include "platform/CustLocaleInfo.h"
#include "platform/NativeContract.h"
#include "platform/PlatformTrace.h"

namespace platform {

namespace {

using Listener = std::shared_ptr<CustCallbackListener>;

void badSetting(const char* key, const char* wanted) {
  engine::Log::warning(std::string("desktop activity: setting ") + key + " is not " + wanted +
                       ", ignored");
}

void readString(const nlohmann::json& s, const char* key, std::string& out) {
  auto it = s.find(key);
  if (it == s.end()) return;
  if (it->is_string())
    out = it->get<std::string>();
  else
    badSetting(key, "a string");
}

void readBool(const nlohmann::json& s, const char* key, bool& out) {
  auto it = s.find(key);
  if (it == s.end()) return;
  if (it->is_boolean())
    out = it->get<bool>();
  else
    badSetting(key, "true or false");
}

const std::string& str(const std::vector<ActivityValue>& args, std::size_t i) {
  return std::get<std::string>(args[i]);
}

const Listener& listener(const std::vector<ActivityValue>& args, std::size_t i) {
  return std::get<Listener>(args[i]);
}

}  // namespace

DesktopActivity::DesktopActivity(const nlohmann::json& settings) {
  static const nlohmann::json empty = nlohmann::json::object();
  if (!settings.is_object())
    engine::Log::warning("desktop activity: settings are not an object, defaults used");
  const nlohmann::json& s = settings.is_object() ? settings : empty;

  CustLocaleInfo locale{"CN", "zh"};
  readString(s, "countryCode", locale.countryCode);
  readString(s, "languageCode", locale.languageCode);
  localeText_ = locale.toJson();
  readString(s, "localeJson", localeText_);

  if (auto it = s.find("bundleVersionCode"); it != s.end()) {
    if (it->is_string())
      bundleVersionCode_ = it->get<std::string>();
    else if (it->is_number_integer())
      bundleVersionCode_ = std::to_string(it->get<long long>());
    else
      badSetting("bundleVersionCode", "a string or an integer");
  }
  if (auto it = s.find("installedApps"); it != s.end()) {
    if (it->is_array()) {
      for (const auto& name : *it) {
        if (name.is_string())
          installedApps_.push_back(name.get<std::string>());
        else
          badSetting("installedApps", "a list of strings");
      }
    } else {
      badSetting("installedApps", "a list of strings");
    }
  }
  readBool(s, "rooted", rooted_);
  readString(s, "miUid", miUid_);
  readString(s, "miSession", miSession_);
  readBool(s, "adLoadFails", adLoadFails_);
  readString(s, "adFailCode", adFailCode_);
  readBool(s, "adClicked", adClicked_);

  defineMethods();
}

void DesktopActivity::on(std::string_view method, ActivityMethodTable::Handler handler) {
  const NativeContract::Method* m = NativeContract::find(method);
  if (m == nullptr)
    throw std::logic_error("desktop activity: unknown method " + std::string(method));
  methods_.define(m->name, m->params, std::move(handler));
}

void DesktopActivity::defineMethods() {
  auto none = [](auto&& fn) {
    return [fn](std::vector<ActivityValue>& args) -> ActivityValue {
      fn(args);
      return {};
    };
  };

  on("vor_getinfo", [this](auto&) -> ActivityValue { return localeText_; });
  on("vor_get_bundleversioncode", [this](auto&) -> ActivityValue { return bundleVersionCode_; });
  on("isInstallApp", [this](auto& args) -> ActivityValue {
    return std::find(installedApps_.begin(), installedApps_.end(), str(args, 0)) !=
           installedApps_.end();
  });
  on("isRootSystem", [this](auto&) -> ActivityValue { return rooted_; });

  on("restartApp", none([](auto&) { engine::Log::info("restart app"); }));
  on("vor_call_android_set_vibrator", none([](auto& args) {
       engine::Log::info("vibrate " + std::to_string(std::get<std::int32_t>(args[0])));
     }));
  // The group key stays out of the log.
  on("vor_call_android_join_q_group",
     none([](auto& args) { engine::Log::info("join group " + str(args, 0)); }));
  on("vor_call_android_td_event_register",
     none([](auto& args) { engine::Log::info("analytics register " + str(args, 0)); }));
  on("vor_call_android_td_event_login",
     none([](auto& args) { engine::Log::info("analytics login " + str(args, 0)); }));
  on("vor_call_android_td_event_createrole",
     none([](auto& args) { engine::Log::info("analytics create role " + str(args, 0)); }));
  on("vor_call_android_td_event_custom",
     none([](auto& args) { engine::Log::info("analytics custom " + str(args, 0)); }));
  on("vor_mi_useragreed", none([](auto&) { engine::Log::info("mi user agreed"); }));
  on("vor_mi_exit", none([](auto&) { engine::Log::info("mi exit"); }));

  on("vor_mi_login", none([this](auto& args) {
       native_.post([l = listener(args, 0), uid = miUid_, session = miSession_] {
         l->miCallback_2(uid, session);
       });
     }));
  on("vor_ovm_ad_init",
     none([this](auto& args) { native_.post([l = listener(args, 1)] { l->miCallback(); }); }));
  on("vor_ovm_ad_load", none([this](auto& args) {
       native_.post(
           [this, tag = str(args, 0), loaded = listener(args, 2), failed = listener(args, 3)] {
             if (adLoadFails_) {
               failed->miCallback_2(tag, adFailCode_);
               return;
             }
             {
               std::lock_guard lock(mutex_);
               adReady_ = true;
             }
             loaded->miCallback_1(tag);
           });
     }));
  on("vor_ovm_ad_isReady", [this](auto&) -> ActivityValue {
    std::lock_guard lock(mutex_);
    return adReady_;
  });
  on("vor_ovm_ad_show", none([this](auto& args) {
       native_.post([this, tag = str(args, 0), reward = listener(args, 1),
                     close = listener(args, 2), click = listener(args, 3)] {
         bool shown;
         {
           std::lock_guard lock(mutex_);
           shown = std::exchange(adReady_, false);
         }
         if (!shown) {
           close->miCallback_2(tag, "false");
           return;
         }
         if (adClicked_) click->miCallback_1(tag);
         reward->miCallback_1(tag);
         close->miCallback_2(tag, "true");
       });
     }));
}

void DesktopActivity::record(std::string_view method, const std::vector<ActivityValue>& args) {
  {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::string(method), args});
  }
  // The trace holds what a call asked for; the group key stays out of it as out of the log.
  nlohmann::json traced = nlohmann::json::array();
  for (std::size_t i = 0; i < args.size(); ++i) {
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
  record(method, args);
  return methods_.invoke(method, args);
}

std::vector<ActivityCall> DesktopActivity::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void DesktopActivity::drain() { native_.drain(); }

}  // namespace platform
