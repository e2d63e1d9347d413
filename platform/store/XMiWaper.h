#pragma once

#include <functional>
#include <string>

// The scripts' Xiaomi channel functions. Ad callbacks are dotted paths of global functions.
class XMiWaper {
 public:
  static void miUserAgreed();
  static void miLogin(std::function<void(std::string)> loginCallback);
  static void miExit();
  static void miAdInit(const std::string& state);
  static void miAdLoad(const std::string& adTagId, const std::string& userId,
                       const std::string& loadedCallback, const std::string& loadFailCallback);
  // The tag is not passed on: the channel answers for its one rewarded video.
  static bool miAdIsReady(const std::string& adTagId);
  static void miAdShow(const std::string& adTagId, const std::string& rewardCallback,
                       const std::string& closeCallback, const std::string& clickCallback);
};
