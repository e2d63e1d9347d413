#include "platform/DeviceFactsStandIn.h"

#include <algorithm>

#include "platform/CustLocaleInfo.h"
#include "platform/StandInSettings.h"

namespace platform {

using namespace StandInSettings;

const std::vector<NativeContract::Method>& DeviceFactsStandIn::contract() {
  using T = ActivityType;
  static const std::vector<NativeContract::Method> methods = {
      {"vor_getinfo", {}, T::String},
      {"vor_get_bundleversioncode", {}, T::String},
      {"isInstallApp", {T::String}, T::Bool},
      {"isRootSystem", {}, T::Bool},
  };
  return methods;
}

DeviceFactsStandIn::DeviceFactsStandIn(const Context& context) {
  const nlohmann::json& s = context.settings;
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
}

void DeviceFactsStandIn::serve(ActivityMethodTable& table) {
  const auto& c = contract();
  on(table, c, "vor_getinfo", [this](auto&) -> ActivityValue { return localeText_; });
  on(table, c, "vor_get_bundleversioncode",
     [this](auto&) -> ActivityValue { return bundleVersionCode_; });
  on(table, c, "isInstallApp", [this](auto& args) -> ActivityValue {
    return std::find(installedApps_.begin(), installedApps_.end(), text(args, 0)) !=
           installedApps_.end();
  });
  on(table, c, "isRootSystem", [this](auto&) -> ActivityValue { return rooted_; });
}

}  // namespace platform
