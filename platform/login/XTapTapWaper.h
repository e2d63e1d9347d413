#pragma once

#include <functional>
#include <optional>
#include <string>

// The scripts' login, play-time-limit and community functions; each asks XTapTapManager.
class XTapTapWaper {
 public:
  static void initLogin();
  // loginCallback(openid, unionid, name), on the main thread once a login succeeds.
  static void login(std::function<void(std::string, std::string, std::string)> loginCallback);
  // antiCallback(code as decimal text) for every anti-addiction report.
  static void initAnti(std::function<void(std::string)> antiCallback);
  static void startupWithTapTap();
  static void enterAnti();
  static void leaveAnti();
  static void outAnti();
  static void initMoment();
  static void openMoment(const std::optional<std::string>& sceneId);
  static void closeMoment(const std::string& title, const std::string& content);
  static void publishMoment(const std::string& content);
};
