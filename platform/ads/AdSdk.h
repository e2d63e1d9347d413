#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace platform::ads {

// What the ad SDK tells about the ad behind a notification.
struct ATCallbackInfo {
  std::string adunit_id;  // the placement
  std::string network_firm_id;
  std::string adsource_id;
  double ecpm = 0;

  // The information as the SDK prints it: a JSON object.
  std::string toString() const;
};

struct ATAdEventArgs {
  std::string placementId;
  ATCallbackInfo callbackInfo;
};

struct ATAdErrorEventArgs {
  std::string placementId;
  ATCallbackInfo callbackInfo;
  std::string code;
  std::string message;
};

// The rewarded-video notifications; each runs on one of the SDK's threads.
struct ATRewardedVideoEvents {
  std::function<void(const ATAdEventArgs&)> onAdLoadEvent;
  std::function<void(const ATAdErrorEventArgs&)> onAdLoadFailureEvent;
  std::function<void(const ATAdEventArgs&)> onAdVideoStartEvent;
  std::function<void(const ATAdEventArgs&)> onAdVideoEndEvent;
  std::function<void(const ATAdErrorEventArgs&)> onAdVideoFailureEvent;
  std::function<void(const ATAdEventArgs&)> onAdClickEvent;
  std::function<void(const ATAdEventArgs&)> onRewardEvent;
  std::function<void(const ATAdEventArgs&)> onAdVideoCloseEvent;
};

// The ad-source reports every format's listener receives, called on the SDK's threads.
class ATAdSourceListener {
 public:
  virtual ~ATAdSourceListener() = default;
  virtual void startLoadingADSource(const std::string& unitId, const ATCallbackInfo& info) = 0;
  virtual void finishLoadingADSource(const std::string& unitId, const ATCallbackInfo& info) = 0;
  virtual void failToLoadADSource(const std::string& unitId, const ATCallbackInfo& info,
                                  const std::string& code, const std::string& message) = 0;
  virtual void startBiddingADSource(const std::string& unitId, const ATCallbackInfo& info) = 0;
  virtual void finishBiddingADSource(const std::string& unitId, const ATCallbackInfo& info) = 0;
  virtual void failBiddingADSource(const std::string& unitId, const ATCallbackInfo& info,
                                   const std::string& code, const std::string& message) = 0;
};

// The interstitial listener interface of the SDK, called on the SDK's threads.
class ATInterstitialAdListener : public ATAdSourceListener {
 public:
  virtual void onInterstitialAdLoad(const std::string& unitId) = 0;
  virtual void onInterstitialAdLoadFail(const std::string& unitId, const std::string& code,
                                        const std::string& message) = 0;
  virtual void onInterstitialAdShow(const std::string& unitId, const ATCallbackInfo& info) = 0;
  virtual void onInterstitialAdFailedToShow(const std::string& unitId) = 0;
  virtual void onInterstitialAdClose(const std::string& unitId, const ATCallbackInfo& info) = 0;
  virtual void onInterstitialAdClick(const std::string& unitId, const ATCallbackInfo& info) = 0;
  virtual void onInterstitialAdStartPlayingVideo(const std::string& unitId,
                                                 const ATCallbackInfo& info) = 0;
  virtual void onInterstitialAdEndPlayingVideo(const std::string& unitId,
                                               const ATCallbackInfo& info) = 0;
  virtual void onInterstitialAdFailedToPlayVideo(const std::string& unitId, const std::string& code,
                                                 const std::string& message) = 0;
};

// The banner listener interface of the SDK, called on the SDK's threads.
class ATBannerAdListener : public ATAdSourceListener {
 public:
  virtual void onAdLoad(const std::string& unitId) = 0;
  virtual void onAdLoadFail(const std::string& unitId, const std::string& code,
                            const std::string& message) = 0;
  virtual void onAdImpress(const std::string& unitId, const ATCallbackInfo& info) = 0;
  virtual void onAdClick(const std::string& unitId, const ATCallbackInfo& info) = 0;
  virtual void onAdAutoRefresh(const std::string& unitId, const ATCallbackInfo& info) = 0;
  virtual void onAdAutoRefreshFail(const std::string& unitId, const std::string& code,
                                   const std::string& message) = 0;
  virtual void onAdClose(const std::string& unitId) = 0;
  virtual void onAdCloseButtonTapped(const std::string& unitId, const ATCallbackInfo& info) = 0;
};

enum class ATBannerAdShowingPosition {
  kATBannerAdShowingPisitionTop,
  kATBannerAdShowingPisitionBottom
};

struct ATSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool usesPixel = false;
};

// The advertising SDK as the host calls it (its initialisation, rewarded videos, interstitials
// and banners). Called on the main thread; notifications come back on the SDK's own threads.
class AdSdk {
 public:
  static constexpr const char* kATBannerAdLoadingExtraBannerAdSizeStruct = "banner_ad_size_struct";

  virtual ~AdSdk() = default;

  virtual void setLogDebug(bool debug) = 0;
  virtual void setChannel(const std::string& channel) = 0;
  virtual void initSDK(const std::string& appId, const std::string& appKey) = 0;

  // Rewarded videos. Added handlers stay for the SDK's lifetime.
  virtual void addRewardedVideoEvents(ATRewardedVideoEvents events) = 0;
  virtual void loadVideoAd(const std::string& unitId,
                           const std::map<std::string, std::string>& extra) = 0;
  virtual bool hasAdReady(const std::string& unitId) = 0;
  virtual void showAd(const std::string& unitId) = 0;
  virtual void showAd(const std::string& unitId,
                      const std::map<std::string, std::string>& extra) = 0;

  // Interstitials: the listener hears about every interstitial placement.
  virtual void setInterstitialListener(std::shared_ptr<ATInterstitialAdListener> listener) = 0;
  virtual void loadInterstitialAd(const std::string& unitId, const nlohmann::json& extra) = 0;
  virtual bool hasInterstitialAdReady(const std::string& unitId) = 0;
  virtual void showInterstitialAd(const std::string& unitId) = 0;

  // Banners: the extra map holds the size under kATBannerAdLoadingExtraBannerAdSizeStruct.
  virtual void setBannerListener(std::shared_ptr<ATBannerAdListener> listener) = 0;
  virtual void loadBannerAd(const std::string& unitId,
                            const std::map<std::string, ATSize>& extra) = 0;
  virtual void showBannerAd(const std::string& unitId, ATBannerAdShowingPosition position) = 0;
  virtual void showBannerAd(const std::string& unitId) = 0;
  virtual void hideBannerAd(const std::string& unitId) = 0;
  virtual void cleanBannerAd(const std::string& unitId) = 0;

  // The process-wide SDK; safe from any thread.
  static std::shared_ptr<AdSdk> current();
  static std::shared_ptr<AdSdk> setCurrent(std::shared_ptr<AdSdk> sdk);
};

}  // namespace platform::ads
