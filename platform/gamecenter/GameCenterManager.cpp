/*
 * Runs sign-in and the identity check as a chain of asynchronous steps on the current
 * SocialPlatform. Whichever step ends the chain goes through answer, which hands the result to the
 * stored callback.
 */
#include "platform/gamecenter/GameCenterManager.h"

#include <utility>

#include "engine/Application.h"
#include "host/XDebug.h"
#include "platform/gamecenter/GameCenterRecords.h"
#include "platform/gamecenter/SimulatedSocialPlatform.h"

using platform::gamecenter::SocialPlatform;

std::shared_ptr<SocialPlatform> GameCenterManager::platform() {
  if (auto current = SocialPlatform::current()) return current;
  auto made = std::make_shared<platform::gamecenter::SimulatedSocialPlatform>(
      engine::Application::settings().get("gameCenter"));
  SocialPlatform::setCurrent(made);
  return made;
}

void GameCenterManager::answer(bool ok, const std::string& text) {
  // The member is emptied before the call, so the callback may start a new request without its new
  // callback being wiped. A second report finds nothing stored and does nothing.
  auto callback = std::exchange(loginCallBack, nullptr);
  if (callback) callback(ok, text);
}

void GameCenterManager::authenticateAndVerify(std::function<void(bool, std::string)> callback) {
  loginCallBack = std::move(callback);
  // A weak pointer keeps a pending sign-in from prolonging the manager's life. Each step locks it
  // again and stops if the manager is gone or destroyed.
  std::weak_ptr<GameCenterManager> self =
      std::static_pointer_cast<GameCenterManager>(shared_from_this());
  auto social = platform();
  social->authenticate([self, social](bool success) {
    auto m = self.lock();
    if (!m || m->isDestroyed()) return;
    XDebug::Log("gamecenter 授权： " + GameCenterText::boolean(success));
    if (!success) {
      m->answer(false, "授权失败");
      return;
    }
    auto user = social->localUser();
    // Composed as the native side would want it; this build does not pass it on.
    std::string description = "UserName:" + user.userName + "\nUser ID:" + user.id +
                              " \nIsUnderage: " + GameCenterText::boolean(user.underage);
    (void)description;
    // The platform names the entry point as text; a name that matches none of the three calls
    // nothing. Info and Success both answer true, and only Fail answers false.
    social->verifyIdentity([self](std::string entry, std::string text) {
      auto m2 = self.lock();
      if (!m2 || m2->isDestroyed()) return;
      if (entry == "IOSGameGameCenterVerifyInfo")
        m2->IOSGameGameCenterVerifyInfo(text);
      else if (entry == "IOSGameGameCenterVerifySuccess")
        m2->IOSGameGameCenterVerifySuccess(text);
      else if (entry == "IOSGameGameCenterVerifyFail")
        m2->IOSGameGameCenterVerifyFail(text);
    });
  });
}

void GameCenterManager::IOSGameGameCenterVerifyInfo(const std::string& info) {
  XDebug::Log("gamecenter 核对返回信息：：：" + info);
  answer(true, info);
}

void GameCenterManager::IOSGameGameCenterVerifySuccess(const std::string& result) {
  XDebug::Log("gamecenter 核对成功" + result);
  answer(true, result);
}

void GameCenterManager::IOSGameGameCenterVerifyFail(const std::string& errorMsg) {
  XDebug::Log("gamecenter 核对结果失败：" + errorMsg);
  answer(false, errorMsg);
}
