#include "platform/DeviceFactsStandIn.h"

#include <algorithm>

#include "platform/CustLocaleInfo.h"
#include "platform/StandInSettings.h"

namespace platform {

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
  const StandInSettings s(context.settings, "desktop activity");
  CustLocaleInfo locale{"CN", "zh"};
  s.readText("countryCode", locale.countryCode);
  s.readText("languageCode", locale.languageCode);
  // Built after both codes are read and before localeJson, which then replaces the whole text.
  // That raw text isn't parsed here, so it can be any string.
  localeText_ = locale.toJson();
  s.readText("localeJson", localeText_);
  s.read("bundleVersionCode", bundleVersionCode_);  // text or a whole number
  s.read("installedApps", installedApps_);
  s.read("rooted", rooted_);
}

void DeviceFactsStandIn::serve(ActivityMethodTable& table) {
  const auto& c = contract();
  on(table, c, "vor_getinfo", [this](auto&) -> ActivityValue { return localeText_; });
  on(table, c, "vor_get_bundleversioncode",
     [this](auto&) -> ActivityValue { return bundleVersionCode_; });
  on(table, c, "isInstallApp", [this](auto& args) -> ActivityValue {
    // The match is exact and case-sensitive; an empty list answers false for every name.
    return std::find(installedApps_.begin(), installedApps_.end(), text(args, 0)) !=
           installedApps_.end();
  });
  on(table, c, "isRootSystem", [this](auto&) -> ActivityValue { return rooted_; });
}

}  // namespace platform
