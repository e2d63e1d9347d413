#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/PersistentSingleton.h"
#include "platform/ActivityValue.h"
#include "platform/CustCallbackListener.h"

namespace platform {

// The host's one gateway to the game's own methods on the activity. It keeps no state about
// the activity: every operation fetches the current one again, calls one method by name
// and hands back the answer. Whatever the call throws (ActivityError: no activity, no such
// method, an answer of another kind) reaches the caller unchanged.
// Called on the main thread; listener actions later run on the native side's threads.
// The process-wide instance is the persistent component on "_sm_dont_CallNativeUtil".
class CallNativeUtil : public Core::PersistentSingleton<CallNativeUtil> {
 public:
  static constexpr std::string_view kTypeName = "CallNativeUtil";

  // Where the debug lines go; empty writes nothing.
  using DebugLog = std::function<void(std::string_view)>;

  // Debug lines go to the switchable debug log (XDebug::Log).
  CallNativeUtil();
  explicit CallNativeUtil(DebugLog debugLog);

  void setDebugLog(DebugLog debugLog);

  std::string getLocaleInfo();
  // Throws CustLocaleInfo::FormatError when the locale text is not the expected JSON.
  std::string getCountryCode();
  std::string getBundleVersionCore();
  bool canOpenURL(const std::string& urlStr);
  bool isRootSystem();
  void restartApp();
  void setVibrator(std::int32_t feedbacktype);
  void joinQGroup(const std::string& groupUin, const std::string& key);
  void tdRegisterEvent(const std::string& accountid);
  void tdLoginEvent(const std::string& accountid);
  void tdCreateRoleEvent(const std::string& rolename);
  void tdCustomEvent(const std::string& eventtype);

  void miUserAgreed();
  void miLogin(CustCallbackListener::Action2 callback);
  void miExit();
  void ovmAdInit(const std::string& state, CustCallbackListener::Action callback);
  void ovmAdLoad(const std::string& adTagId, const std::string& userId,
                 CustCallbackListener::Action1 loadedCallback,
                 CustCallbackListener::Action2 loadFailCallback);
  bool ovmAdIsReady();
  void ovmAdShow(const std::string& adTagId, CustCallbackListener::Action1 rewardCallback,
                 CustCallbackListener::Action2 closeCallback,
                 CustCallbackListener::Action1 clickCallback);

  // The activity has no key chain: nothing is stored and nothing is found.
  std::string getKeyChain();
  void saveKeyChain(const std::string& keyc);
  void deleteKeyChain();

 private:
  ActivityValue invoke(std::string_view method, std::vector<ActivityValue> args);
  std::string invokeString(std::string_view method, std::vector<ActivityValue> args = {});
  bool invokeBool(std::string_view method, std::vector<ActivityValue> args = {});
  void debug(std::string_view line) const;

  DebugLog debugLog_;
};

}  // namespace platform
