/*
 * Connects the banner events of the SDK to the state shared with the rest of the ad code.
 * AdSourceLog supplies the per-source reports, and this class adds the banner's own events on top.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSourceLog.h"
#include "platform/ads/XToponNotifications.h"

// The banner listener: a loaded banner makes isBannerOK true; every other report is only
// logged.
class BannerCallback : public AdSourceLog<platform::ads::ATBannerAdListener> {
 public:
  using Info = platform::ads::ATCallbackInfo;

  // The pointer must not be null, because onAdLoad uses it without a check.
  explicit BannerCallback(std::shared_ptr<XToponNotifications> notifications);

  void onAdLoad(const std::string& unitId) override;
  void onAdLoadFail(const std::string& unitId, const std::string& code,
                    const std::string& message) override;
  void onAdImpress(const std::string& unitId, const Info& info) override;
  void onAdClick(const std::string& unitId, const Info& info) override;
  void onAdAutoRefresh(const std::string& unitId, const Info& info) override;
  void onAdAutoRefreshFail(const std::string& unitId, const std::string& code,
                           const std::string& message) override;
  void onAdClose(const std::string& unitId) override;
  void onAdCloseButtonTapped(const std::string& unitId, const Info& info) override;

 private:
  // Shared ownership keeps the notifications alive for a report that arrives late on an SDK
  // thread.
  std::shared_ptr<XToponNotifications> n_;
};
