/*
 * Forwards a login to the activity and passes the resulting uid to the script's callback through
 * the callback queue, not by calling it directly.
 */
#include "platform/store/XMiManager.h"

#include <utility>

#include "host/XCallbackLuaManager.h"
#include "platform/CallNativeUtil.h"

void XMiManager::miLogin(std::function<void(std::string)> loginCallback) {
  auto queue = XCallbackLuaManager::Instance();
  platform::CallNativeUtil::Instance()->miLogin(
      [queue, loginCallback = std::move(loginCallback)](const std::string& uid,
                                                        const std::string& /*session*/) {
        queue->addCallbackLua(loginCallback, uid);
      });
}
