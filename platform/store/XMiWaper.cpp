/*
 * Thin static entry points for scripts that hold no state of their own. Login, ad setup, loading
 * and showing go through XMiManager, whose ad object keeps the ready state; user agreement, exit
 * and the readiness query go straight to the activity.
 */
#include "platform/store/XMiWaper.h"

#include <utility>

#include "platform/CallNativeUtil.h"
#include "platform/store/XMiManager.h"

void XMiWaper::miUserAgreed() { platform::CallNativeUtil::Instance()->miUserAgreed(); }

void XMiWaper::miLogin(std::function<void(std::string)> loginCallback) {
  XMiManager::Instance()->miLogin(std::move(loginCallback));
}

void XMiWaper::miExit() { platform::CallNativeUtil::Instance()->miExit(); }

void XMiWaper::miAdInit(const std::string& state) { XMiManager::Instance()->miAdInit(state); }

void XMiWaper::miAdLoad(const std::string& adTagId, const std::string& userId,
                        const std::string& loadedCallback, const std::string& loadFailCallback) {
  XMiManager::Instance()->miAdLoad(adTagId, userId, loadedCallback, loadFailCallback);
}

// Only the activity's answer counts here; XMiManager's inited() is not consulted.
bool XMiWaper::miAdIsReady(const std::string& /*adTagId*/) {
  return platform::CallNativeUtil::Instance()->ovmAdIsReady();
}

void XMiWaper::miAdShow(const std::string& adTagId, const std::string& rewardCallback,
                        const std::string& closeCallback, const std::string& clickCallback) {
  XMiManager::Instance()->miAdShow(adTagId, rewardCallback, closeCallback, clickCallback);
}
