#pragma once

#include <string>

// The scripts' Vivo channel functions. Ad callbacks are dotted paths of global functions.
class XVivoWaper {
 public:
  static void vivoAdInit(const std::string& state);
  static void vivoAdLoad(const std::string& adTagId, const std::string& userId,
                         const std::string& loadedCallback, const std::string& loadFailCallback);
  static bool vivoAdIsReady(const std::string& adTagId);
  static void vivoAdShow(const std::string& adTagId, const std::string& rewardCallback,
                         const std::string& closeCallback, const std::string& clickCallback);
};
