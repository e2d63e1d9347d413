#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The scripts' advertising functions. Callback arguments are dotted paths of global script
// functions; each function writes its line to the switchable log, then asks XToponManager.
class XToponWaper {
 public:
  using Path = std::optional<std::string>;

  static void initXAd(const std::string& state);
  static bool isReadyVideo(const std::string& placeID);
  static bool isInterstitialReady(const std::string& placeId);
  static bool isBannerReady();
  static void loadVideo(const std::string& unitID, const Path& loadedCallback,
                        const Path& loadFailCallback);
  static void loadInterstitialAd(const std::string& unitID, const Path& loadedCallback,
                                 const Path& loadFailCallback);
  static void loadBannerAd(const std::string& unitID, std::int32_t w, std::int32_t h);
  static void showVideo(const std::string& unitID, const Path& sceneID, const Path& rewardCallback,
                        const Path& closeCallback, const Path& clickCallback);
  static void showInterstitial(const std::string& unitID, const Path& interCloseCallback,
                               const Path& interClickCallback);
  static void showBanner(const std::string& unitID, const std::string& bType);
  static void closeBanner(const std::string& unitID);
  static void removeBanner(const std::string& unitID);
  // The padding has no effect; only the line is written.
  static void setTopBannerPadding(std::int32_t padding);
};
