#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/PersistentSingleton.h"
#include "platform/gamecenter/SocialPlatform.h"

// Sign-in with identity check: the local user signs in to the social platform, then the
// native side checks the identity and reports through one of three entry points. The
// pending callback is called once and cleared; a newer request replaces it.
class GameCenterManager : public Core::PersistentSingleton<GameCenterManager> {
 public:
  std::function<void(bool, std::string)> loginCallBack;

  void authenticateAndVerify(std::function<void(bool, std::string)> callback);

  void IOSGameGameCenterVerifyInfo(const std::string& info);
  void IOSGameGameCenterVerifySuccess(const std::string& result);
  void IOSGameGameCenterVerifyFail(const std::string& errorMsg);

  // The platform of the game center functions; the stand-in from the settings when none is
  // installed.
  static std::shared_ptr<platform::gamecenter::SocialPlatform> platform();

 private:
  void answer(bool ok, const std::string& text);
};
