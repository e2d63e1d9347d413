#pragma once

#include <functional>
#include <string>

#include "host/PersistentSingleton.h"
#include "platform/store/StoreChannelAds.h"

// The Xiaomi store channel: login and rewarded videos through the activity. Its ad SDK starts
// out not ready; requests are refused until miAdInit has completed on the native side.
class XMiManager : public Core::PersistentSingleton<XMiManager> {
 public:
  bool inited() const { return ads_.inited(); }

  // loginCallback(uid) on the main thread; the session is dropped.
  void miLogin(std::function<void(std::string)> loginCallback);
  void miAdInit(const std::string& state) { ads_.adInit(state); }
  void miAdLoad(const std::string& adTagId, const std::string& userId,
                const std::string& loadedCallback, const std::string& loadFailCallback) {
    ads_.adLoad(adTagId, userId, loadedCallback, loadFailCallback);
  }
  void miAdShow(const std::string& adTagId, const std::string& rewardCallback,
                const std::string& closeCallback, const std::string& clickCallback) {
    ads_.adShow(adTagId, rewardCallback, closeCallback, clickCallback);
  }

 private:
  StoreChannelAds ads_{false};
};
