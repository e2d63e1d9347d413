#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/PersistentSingleton.h"
#include "platform/login/TapSdk.h"

// The login, play-time-limit and community SDK adapted for the scripts. Login flows run on
// the main thread and resume there (at the start of a frame) after each SDK task; results
// reach the scripts through the main-thread callback queue.
//
// The SDK is platform::login::TapSdk::current(); with none installed the stand-in is made
// from the app settings on first use. `clientID` is the build setting "tapClientId".
class XTapTapManager : public Core::PersistentSingleton<XTapTapManager> {
 public:
  using LoginCallback = std::function<void(std::string, std::string, std::string)>;
  using AntiCallback = std::function<void(std::string)>;

  std::string clientID;
  std::string accessToken;
  std::string userID;

  void awake() override;

  void initLogin();
  // Starts the cached login from the main-thread queue, at the earliest in the next frame.
  void login(LoginCallback loginCallback);
  void cacheLogin(LoginCallback loginCallback);
  void loginAsync(LoginCallback loginCallback);
  void initAnti(AntiCallback antiCallback);
  void startupWithTapTap();
  void enterAnti();
  void leaveAnti();
  void outAnti() {}
  void initMoment();
  void openMoment(const std::optional<std::string>& sceneId);
  void closeMoment(const std::string& title, const std::string& content);
  void publishMoment(const std::string& content);
  void fetchNotification();

 private:
  std::shared_ptr<platform::login::TapSdk> sdk();
  // Wraps a continuation so that it runs on the main thread, and only while this manager lives.
  template <class T>
  platform::login::TapCallback<T> onMain(
      std::function<void(XTapTapManager&, platform::login::TapOutcome<T>)> next);
  void loggedIn(const platform::login::Profile& profile, const LoginCallback& loginCallback);
};
