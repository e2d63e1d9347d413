#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Activity.h"
#include "platform/ActivityCall.h"
#include "platform/ActivityMethodTable.h"
#include "platform/CallbackThread.h"

namespace platform {

// The activity of a desktop run. It answers from the app settings, records every call and
// writes one engine-log line for each call that would act on the phone (vibration, group
// join, analytics, restart, the channel's consent and exit). The channel SDK calls answer
// through their listeners from a thread of the activity's own, never the caller's.
//
// Settings (every key optional; a value of the wrong kind is logged and ignored):
//   countryCode, languageCode   the locale answered by vor_getinfo ("CN", "zh")
//   localeJson                  raw locale text instead of the two above
//   bundleVersionCode           build version code, text or integer ("1")
//   installedApps               names for which isInstallApp answers true ([])
//   rooted                      the isRootSystem answer (false)
//   miUid, miSession            what a login reports ("desktop-uid", "desktop-session")
//   adLoadFails                 ad loads report failure instead of success (false)
//   adFailCode                  the code a failed load reports ("-1")
//   adClicked                   a shown ad also reports a click (false)
class DesktopActivity : public Activity {
 public:
  explicit DesktopActivity(const nlohmann::json& settings = nlohmann::json::object());
  ~DesktopActivity() override = default;

  ActivityValue call(std::string_view method, std::vector<ActivityValue> args) override;

  std::vector<ActivityCall> calls() const;
  // Waits until every listener call issued so far has run.
  void drain();

 private:
  void defineMethods();
  void record(std::string_view method, const std::vector<ActivityValue>& args);
  void on(std::string_view method, ActivityMethodTable::Handler handler);

  std::string localeText_;
  std::string bundleVersionCode_ = "1";
  std::vector<std::string> installedApps_;
  bool rooted_ = false;
  std::string miUid_ = "desktop-uid";
  std::string miSession_ = "desktop-session";
  bool adLoadFails_ = false;
  std::string adFailCode_ = "-1";
  bool adClicked_ = false;

  ActivityMethodTable methods_;
  mutable std::mutex mutex_;
  std::vector<ActivityCall> calls_;
  bool adReady_ = false;  // a loaded ad waits to be shown

  // Last, so its thread stops before anything it touches goes away.
  CallbackThread native_;
};

}  // namespace platform
