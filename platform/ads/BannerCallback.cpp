/*
 * Receives the SDK's banner reports and turns a successful load into the shared isBannerOK flag.
 * The remaining reports go to the log functions and change no state, so a failed load, a failed
 * refresh or a close leaves the flag as it was.
 */
#include "platform/ads/BannerCallback.h"

#include <utility>

BannerCallback::BannerCallback(std::shared_ptr<XToponNotifications> notifications)
    : n_(std::move(notifications)) {}

// The flag holds no placement id: a load of any banner sets the same one. It is set on the thread
// the SDK reports from, which is bannerThread_ under SimulatedAdSdk.
void BannerCallback::onAdLoad(const std::string& /*unitId*/) { n_->isBannerOK = true; }

void BannerCallback::onAdLoadFail(const std::string& unitId, const std::string& code,
                                  const std::string& message) {
  logDeveloperCallbackFailure("onAdLoadFail", unitId, code, message);
}

void BannerCallback::onAdImpress(const std::string& unitId, const Info&) {
  logDeveloperCallback("onAdImpress", unitId);
}

void BannerCallback::onAdClick(const std::string& unitId, const Info&) {
  logDeveloperCallback("onAdClick", unitId);
}

void BannerCallback::onAdAutoRefresh(const std::string& unitId, const Info&) {
  logDeveloperCallback("onAdAutoRefresh", unitId);
}

void BannerCallback::onAdAutoRefreshFail(const std::string& unitId, const std::string& code,
                                         const std::string& message) {
  logDeveloperCallbackFailure("onAdAutoRefreshFail", unitId, code, message);
}

void BannerCallback::onAdClose(const std::string& unitId) {
  logDeveloperCallback("onAdClose", unitId);
}

void BannerCallback::onAdCloseButtonTapped(const std::string& unitId, const Info&) {
  logDeveloperCallback("onAdCloseButtonTapped", unitId);
}
