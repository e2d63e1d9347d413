#include "platform/PlatformSettingKeys.h"

namespace platform::keys {

namespace {

constexpr double kLong = 9.2e18;

constexpr engine::SettingKey text(std::string_view name, std::string_view description,
                                  std::string_view fallback = {}) {
  return {.name = name, .type = T::Text, .description = description, .shownDefault = fallback};
}
constexpr engine::SettingKey code(std::string_view name, std::string_view description,
                                  std::string_view fallback = {}) {
  return {.name = name, .type = T::Code, .description = description, .shownDefault = fallback};
}
constexpr engine::SettingKey flag(std::string_view name, std::string_view description,
                                  bool fallback) {
  return {
      .name = name, .type = T::Flag, .description = description, .fallback = fallback ? 1.0 : 0.0};
}
template <class K>
constexpr K steps(K key) {
  key.steps = true;
  return key;
}

}  // namespace

std::span<const engine::SettingKey> all() {
  static constexpr engine::SettingKey kAll[] = {
      text("platformTrace", "The trace file's name in the writable directory (\"\": no trace).",
           "platform_trace.jsonl"),
      text("scenario", "The run's rehearsal scenario name, written at the trace's start."),
      text("ads.scenario", "The ad stand-in's scenario name, for the trace."),
      text("taptap.scenario", "The login stand-in's scenario name, for the trace."),
      text("gameCenter.scenario", "The game-center stand-in's scenario name, for the trace."),
      // The native side and the store channel.
      text("countryCode", "The device's country code."),
      text("languageCode", "The device's language code."),
      text("localeJson", "The locale text the native side answers with."),
      code("bundleVersionCode", "The app's version code.", "1"),
      {.name = "installedApps",
       .type = T::Texts,
       .description = "Package names the device reports as installed."},
      flag("rooted", "Whether the device reports itself rooted.", false),
      text("toponAppId", "The ad network's app id."),
      text("toponAppKey", "The ad network's app key."),
      text("tapClientId", "The login service's client id."),
      text("miUid", "The store channel's user id.", "desktop-uid"),
      text("miSession", "The store channel's session.", "desktop-session"),
      steps(flag("adLoadFails", "Whether a channel ad's load fails.", false)),
      steps(code("adFailCode", "The code a failed channel ad load reports.", "-1")),
      steps(flag("adClicked", "Whether a shown channel ad is clicked.", false)),
      // The ad stand-in; a placement's own values win over these.
      steps(flag("ads.fill", "Whether an ad load fills.", true)),
      steps(code("ads.errorCode", "The code a failed load reports.", "2001")),
      steps(code("ads.errorMessage", "The message a failed load reports.", "no fill")),
      steps(flag("ads.reward", "Whether a rewarded ad rewards.", true)),
      steps(flag("ads.click", "Whether a shown ad is clicked.", false)),
      steps(code("ads.play", "How a shown ad ends: end, close or fail.", "end")),
      kAdsLoadLatencyMs,
      kAdsShowLatencyMs,
      steps(flag("ads.placements.*.fill", "ads.fill for one placement.", true)),
      steps(code("ads.placements.*.errorCode", "ads.errorCode for one placement.", "2001")),
      steps(
          code("ads.placements.*.errorMessage", "ads.errorMessage for one placement.", "no fill")),
      steps(flag("ads.placements.*.reward", "ads.reward for one placement.", true)),
      steps(flag("ads.placements.*.click", "ads.click for one placement.", false)),
      steps(code("ads.placements.*.play", "ads.play for one placement.", "end")),
      kPlacementLoadLatencyMs,
      kPlacementShowLatencyMs,
      // The login stand-in.
      flag("taptap.cachedLogin", "Whether a login is cached from an earlier run.", false),
      code("taptap.profile.openid", "The profile's openid.", "desktop-openid"),
      code("taptap.profile.unionid", "The profile's unionid.", "desktop-unionid"),
      code("taptap.profile.name", "The profile's name.", "Desktop Player"),
      code("taptap.profile.avatar", "The profile's avatar address."),
      steps(code("taptap.login", "How a login ends: success, cancel or fail.", "success")),
      {.name = "taptap.loginErrorCode",
       .type = T::Code32,
       .description = "The code a failed login reports.",
       .shownDefault = "40002"},
      code("taptap.loginErrorMessage", "The message a failed login reports.", "login failed"),
      {.name = "taptap.anti[].code",
       .type = T::Code32,
       .description = "An anti-addiction report's code.",
       .shownDefault = "500"},
      code("taptap.anti[].message", "An anti-addiction report's message."),
      code("taptap.anti[].on", "When the report comes: startup or play.", "startup"),
      kAntiDelayMs,
      kTaptapLatencyMs,
      // The game-center stand-in.
      flag("gameCenter.authenticated", "Whether the player starts signed in.", true),
      steps(flag("gameCenter.authenticateSucceeds", "Whether a sign-in succeeds.", true)),
      code("gameCenter.user.id", "The player's id.", "desktop-player"),
      code("gameCenter.user.userName", "The player's name.", "Desktop Player"),
      flag("gameCenter.user.underage", "Whether the player is underage.", false),
      code("gameCenter.achievements[].id", "An achievement's id."),
      {.name = "gameCenter.achievements[].percentCompleted",
       .type = T::Number,
       .description = "How far the achievement is, in percent.",
       .low = -1e300,
       .high = 1e300,
       .fallback = 0},
      flag("gameCenter.achievements[].completed", "Whether it is completed.", false),
      flag("gameCenter.achievements[].hidden", "Whether it is hidden.", false),
      code("gameCenter.leaderboards.*[].userId", "A score's player id."),
      {.name = "gameCenter.leaderboards.*[].value",
       .type = T::Whole,
       .description = "A score's value.",
       .low = -kLong,
       .high = kLong,
       .fallback = 0},
      code("gameCenter.friends[].id", "A friend's id."),
      code("gameCenter.friends[].userName", "A friend's name."),
      steps(flag("gameCenter.friendsFail", "Whether loading the friends fails.", false)),
      steps(flag("gameCenter.reportsFail", "Whether a report fails.", false)),
      code("gameCenter.verify", "How identity verification ends.", "success"),
      code("gameCenter.verifyText", "The verification's text.", "verified"),
      kGameCenterLatencyMs,
  };
  return kAll;
}

}  // namespace platform::keys
