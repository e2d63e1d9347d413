#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/SdkThread.h"
#include "platform/login/TapSdk.h"

namespace platform::login {

// The login SDK of a desktop run. It keeps a cached login (token and profile) that an
// interactive login fills, answers its tasks and its anti-addiction and community reports on
// threads of its own after the settings' latency, and writes every call to the platform trace.
//
// Settings (the "taptap" object of the app settings; every key optional):
//   cachedLogin        a login of an earlier run is cached (false)
//   profile            {openid, unionid, name, avatar} of the player
//                      ("desktop-openid", "desktop-unionid", "Desktop Player", "")
//   login              what the login page ends with: "success" (or "ok"), "cancel" (the
//                      SDK's error 40001 "login cancelled"), "error" (the SDK's error
//                      loginErrorCode, loginErrorMessage) or "failure" (a failure that is not
//                      the SDK's); a list for successive logins, the last repeating
//   loginErrorCode, loginErrorMessage   (40002, "login failed")
//   latencyMs          time each task takes (200)
//   anti               the anti-addiction reports: a list of {code, message, on, delayMs};
//                      `on` is the call after which it comes: "init", "startup", "enter" or
//                      "leave" ([{code 500, on "startup"}]: the player may play); for "enter"
//                      the delay is play time, which counts from EnterGame to LeaveGame
class SimulatedTapSdk : public TapSdk {
 public:
  struct AntiReport {
    std::int32_t code = 500;
    std::string message;
    std::string on = "startup";
    std::chrono::milliseconds delay{0};
  };

  explicit SimulatedTapSdk(const nlohmann::json& settings = nlohmann::json::object());
  ~SimulatedTapSdk() override = default;

  void Init(const std::string& clientId) override;
  void GetAccessToken(TapCallback<AccessToken> done) override;
  void GetProfile(TapCallback<Profile> done) override;
  void Login(TapCallback<AccessToken> done) override;
  void FetchProfile(TapCallback<Profile> done) override;

  void AntiAddictionInit(const AntiAddictionConfig& config,
                         std::function<void(std::int32_t, std::string)> cb) override;
  void StartupWithTapTap(const std::string& userId) override;
  void EnterGame() override;
  void LeaveGame() override;

  void MomentSetCallback(std::function<void(std::int32_t, std::string)> cb) override;
  void MomentInit(const std::string& clientId) override;
  void MomentOpen(TapOrientation orientation) override;
  void MomentDirectlyOpen(TapOrientation orientation, const std::string& page,
                          const std::map<std::string, std::string>& extras) override;
  void MomentClose(const std::string& title, const std::string& content) override;
  void MomentPublish(TapOrientation orientation, const std::vector<std::string>& imagePaths,
                     const std::string& content) override;
  void MomentFetchNotification() override;

  bool hasCachedLogin() const;
  // Waits until every task and report due so far has been answered.
  void drain();

 private:
  void report(const std::string& on);
  void enterReports();
  // Play time so far (main thread).
  std::chrono::milliseconds played() const;
  void moment(std::int32_t code, std::string msg);

  Profile profile_;
  std::vector<std::string> loginResults_{"success"};
  std::int32_t loginErrorCode_ = 40002;
  std::string loginErrorMessage_ = "login failed";
  std::chrono::milliseconds latency_{200};
  std::vector<AntiReport> anti_;

  mutable std::mutex mutex_;
  std::optional<AccessToken> cachedToken_;
  bool profileCached_ = false;
  std::function<void(std::int32_t, std::string)> antiCallback_;
  std::function<void(std::int32_t, std::string)> momentCallback_;
  int logins_ = 0;
  std::uint64_t playGeneration_ = 0;  // a leave or a new enter drops the reports on their way
  // Play time, read and written on the main thread.
  double playedMs_ = 0;
  std::optional<double> playingSince_;  // game time of the enter, while playing

  SdkThread thread_;  // last: it stops before the state it answers from goes away
};

}  // namespace platform::login
