/*
 * Sits between the interstitial events of the SDK and the queue that the scripts are served from.
 * The SDK holds the listener by shared pointer and calls it from its own thread, while the queue
 * behind n_ is emptied by the frame step. AdSourceLog fills in the per-source reports.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSourceLog.h"
#include "platform/ads/XToponNotifications.h"

// The interstitial listener: load, load failure, close and click become queued notifications;
// every other report is only logged.
class InterstitalCallback : public AdSourceLog<platform::ads::ATInterstitialAdListener> {
 public:
  using Info = platform::ads::ATCallbackInfo;

  // Needs a non-null pointer: the four queued events use it without a check.
  explicit InterstitalCallback(std::shared_ptr<XToponNotifications> notifications);

  void onInterstitialAdLoad(const std::string& unitId) override;
  void onInterstitialAdLoadFail(const std::string& unitId, const std::string& code,
                                const std::string& message) override;
  void onInterstitialAdShow(const std::string& unitId, const Info& info) override;
  void onInterstitialAdFailedToShow(const std::string& unitId) override;
  void onInterstitialAdClose(const std::string& unitId, const Info& info) override;
  void onInterstitialAdClick(const std::string& unitId, const Info& info) override;
  void onInterstitialAdStartPlayingVideo(const std::string& unitId, const Info& info) override;
  void onInterstitialAdEndPlayingVideo(const std::string& unitId, const Info& info) override;
  void onInterstitialAdFailedToPlayVideo(const std::string& unitId, const std::string& code,
                                         const std::string& message) override;

 private:
  // Owned jointly, so entries can still be added while the SDK keeps this listener alive.
  std::shared_ptr<XToponNotifications> n_;
};
