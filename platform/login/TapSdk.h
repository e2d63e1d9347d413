#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::login {

// The login SDK's token record.
struct AccessToken {
  std::string kid;
  std::string access_token;
  std::string token_type;
  std::string mac_key;
  std::string mac_algorithm;

  // As the engine's JSON writer makes it of the record.
  std::string toJson() const;
};

// The player's profile; openid, unionid and name are what the game gets.
struct Profile {
  std::string name;
  std::string avatar;
  std::string openid;
  std::string unionid;

  std::string toJson() const;
};

// The SDK's own error type, with its code and message.
struct TapError {
  std::int32_t code = 0;
  std::string message;
};

// The end of an SDK task: a value, the SDK's own error, or another failure (its text).
template <class T>
struct TapOutcome {
  std::optional<T> value;
  std::optional<TapError> sdkError;
  std::string failure;

  static TapOutcome ok(T v) { return {std::move(v), std::nullopt, {}}; }
  static TapOutcome error(TapError e) { return {std::nullopt, std::move(e), {}}; }
  static TapOutcome failed(std::string why) { return {std::nullopt, std::nullopt, std::move(why)}; }
  // The failure's text, whichever kind it is.
  std::string errorText() const { return sdkError ? sdkError->message : failure; }
};

template <class T>
using TapCallback = std::function<void(TapOutcome<T>)>;

struct AntiAddictionConfig {
  std::string gameId;
  bool useTapLogin = false;
  bool showSwitchAccount = true;
  std::string region = "China";
};

enum class TapOrientation {
  ORIENTATION_DEFAULT = -1,
  ORIENTATION_LANDSCAPE = 0,
  ORIENTATION_PORTRAIT = 1
};

struct TapMomentConstants {
  static constexpr const char* TapMomentPageShortCut = "tap://moment/scene";
  static constexpr const char* TapMomentPageShortCutKey = "scene_id";
};

// The login, anti-addiction and community SDK as the host calls it: on the main thread, with
// task results and reports coming back on the SDK's own threads.
class TapSdk {
 public:
  virtual ~TapSdk() = default;

  // TapLogin
  virtual void Init(const std::string& clientId) = 0;
  virtual void GetAccessToken(TapCallback<AccessToken> done) = 0;  // the cached token
  virtual void GetProfile(TapCallback<Profile> done) = 0;          // the cached profile
  virtual void Login(TapCallback<AccessToken> done) = 0;           // the login page
  virtual void FetchProfile(TapCallback<Profile> done) = 0;

  // AntiAddictionUIKit
  virtual void AntiAddictionInit(
      const AntiAddictionConfig& config,
      std::function<void(std::int32_t code, std::string errorMsg)> cb) = 0;
  virtual void StartupWithTapTap(const std::string& userId) = 0;
  virtual void EnterGame() = 0;
  virtual void LeaveGame() = 0;

  // TapMoment
  virtual void MomentSetCallback(std::function<void(std::int32_t code, std::string msg)> cb) = 0;
  virtual void MomentInit(const std::string& clientId) = 0;
  virtual void MomentOpen(TapOrientation orientation) = 0;
  virtual void MomentDirectlyOpen(TapOrientation orientation, const std::string& page,
                                  const std::map<std::string, std::string>& extras) = 0;
  virtual void MomentClose(const std::string& title, const std::string& content) = 0;
  virtual void MomentPublish(TapOrientation orientation, const std::vector<std::string>& imagePaths,
                             const std::string& content) = 0;
  virtual void MomentFetchNotification() = 0;

  // The process-wide SDK; safe from any thread.
  static std::shared_ptr<TapSdk> current();
  static std::shared_ptr<TapSdk> setCurrent(std::shared_ptr<TapSdk> sdk);
};

}  // namespace platform::login
