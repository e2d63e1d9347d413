#pragma once

#include <string>

#include "host/PersistentSingleton.h"
#include "platform/store/StoreChannelAds.h"

// The Vivo store channel: rewarded videos through the same activity methods as the Xiaomi
// build. Its ad SDK counts as ready from the start.
class XVivoManager : public Core::PersistentSingleton<XVivoManager> {
 public:
  bool inited() const { return ads_.inited(); }

  void vivoAdInit(const std::string& state) { ads_.adInit(state); }
  void vivoAdLoad(const std::string& adTagId, const std::string& userId,
                  const std::string& loadedCallback, const std::string& loadFailCallback) {
    ads_.adLoad(adTagId, userId, loadedCallback, loadFailCallback);
  }
  void vivoAdShow(const std::string& adTagId, const std::string& rewardCallback,
                  const std::string& closeCallback, const std::string& clickCallback) {
    ads_.adShow(adTagId, rewardCallback, closeCallback, clickCallback);
  }

 private:
  StoreChannelAds ads_{true};
};
