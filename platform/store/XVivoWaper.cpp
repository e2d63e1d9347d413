/*
 * Static entry points for scripts that pass ad setup, loading and showing to XVivoManager, which
 * keeps the ad state between calls.
 */
#include "platform/store/XVivoWaper.h"

#include "platform/CallNativeUtil.h"
#include "platform/store/XVivoManager.h"

void XVivoWaper::vivoAdInit(const std::string& state) {
  XVivoManager::Instance()->vivoAdInit(state);
}

void XVivoWaper::vivoAdLoad(const std::string& adTagId, const std::string& userId,
                            const std::string& loadedCallback,
                            const std::string& loadFailCallback) {
  XVivoManager::Instance()->vivoAdLoad(adTagId, userId, loadedCallback, loadFailCallback);
}

// Bypasses XVivoManager and asks the activity through ovmAdIsReady, the same query the Xiaomi
// channel uses, whatever tag is given.
bool XVivoWaper::vivoAdIsReady(const std::string& /*adTagId*/) {
  return platform::CallNativeUtil::Instance()->ovmAdIsReady();
}

void XVivoWaper::vivoAdShow(const std::string& adTagId, const std::string& rewardCallback,
                            const std::string& closeCallback, const std::string& clickCallback) {
  XVivoManager::Instance()->vivoAdShow(adTagId, rewardCallback, closeCallback, clickCallback);
}
