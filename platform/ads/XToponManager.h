#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/PersistentSingleton.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/XToponNotifications.h"

class InterstitalCallback;
class BannerCallback;

// The advertising SDK adapted for the scripts: initialisation, loads and shows forwarded to
// the SDK, its notifications queued from the SDK's threads and delivered on the main thread,
// at most one per frame, to the script function first named for that kind of notification.
//
// The SDK is platform::ads::AdSdk::current(); with none installed the stand-in is made from
// the app settings on first use. The build settings "toponAppId" and "toponAppKey" go to its
// initialisation unchanged.
class XToponManager : public Core::PersistentSingleton<XToponManager> {
 public:
  bool isInitedAds = false;
  bool isDebug = false;
  std::string showUnitID;
  bool isAddCallbackListener = false;
  std::shared_ptr<InterstitalCallback> interCallbackListener;
  std::shared_ptr<BannerCallback> bannerCallbackListener;

  XToponManager();

  bool isBannerOK() const { return notifications_->isBannerOK; }
  bool isLoadingVidio() const { return notifications_->isLoadingVidio; }

  void initXAd(const std::string& state);
  void loadVideo(const std::string& unitID, const std::optional<std::string>& loadedCallback,
                 const std::optional<std::string>& loadFailCallback);
  void loadInterstitialAd(const std::string& unitID,
                          const std::optional<std::string>& loadedCallback,
                          const std::optional<std::string>& loadFailCallback);
  void loadBannerAd(const std::string& unitID, std::int32_t w, std::int32_t h);
  bool isVideoReady(const std::string& unitID);
  bool isInterReady(const std::string& unitID);
  bool isBannerReady() const { return isBannerOK(); }
  void showVideo(const std::string& unitID, const std::optional<std::string>& sceneID,
                 const std::optional<std::string>& rewardCallback,
                 const std::optional<std::string>& closeCallback,
                 const std::optional<std::string>& clickCallback);
  void showInterstitial(const std::string& unitID,
                        const std::optional<std::string>& interCloseCallback,
                        const std::optional<std::string>& interClickCallback);
  void showBanner(const std::string& unitID, const std::string& bType);
  void hideBanner(const std::string& unitID);
  void reshowBanner(const std::string& unitID);
  void removeBanner(const std::string& unitID);

  // Delivers at most one notification; the frame loop calls it after "update_lua".
  void updateCallback();
  void clearInfo() override;

  // The queue shared with the SDK's threads.
  const std::shared_ptr<XToponNotifications>& notifications() const { return notifications_; }

 private:
  std::shared_ptr<platform::ads::AdSdk> sdk();
  template <class F>
  void resolve(F XToponCallbackFields::*field, const std::optional<std::string>& path);
  void addRewardedVideoHandlers();

  std::shared_ptr<XToponNotifications> notifications_;
};
