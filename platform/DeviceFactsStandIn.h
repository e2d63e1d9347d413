#pragma once

#include <string>
#include <vector>

#include "platform/ActivityStandIn.h"

namespace platform {

// Locale and device facts of the activity, from the app settings (every key optional):
//   countryCode, languageCode   the locale answered by vor_getinfo ("CN", "zh")
//   localeJson                  raw locale text instead of the two above
//   bundleVersionCode           build version code, text or integer ("1")
//   installedApps               names for which isInstallApp answers true ([])
//   rooted                      the isRootSystem answer (false)
class DeviceFactsStandIn : public ActivityStandIn {
 public:
  static const std::vector<NativeContract::Method>& contract();

  explicit DeviceFactsStandIn(const Context& context);
  void serve(ActivityMethodTable& table) override;

 private:
  std::string localeText_;
  std::string bundleVersionCode_ = "1";
  std::vector<std::string> installedApps_;
  bool rooted_ = false;
};

}  // namespace platform
