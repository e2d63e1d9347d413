#include "platform/ads/BannerCallback.h"

#include <utility>

#include "host/XDebug.h"

namespace {

void logged(const char* method, const std::string& id) {
  XDebug::Log(std::string("Developer callback ") + method + " :" + id);
}

void loggedFailure(const char* method, const std::string& id, const std::string& code,
                   const std::string& message) {
  XDebug::Log(std::string("Developer callback ") + method + " :" + id + "--code:" + code +
              "--msg:" + message);
}

}  // namespace

BannerCallback::BannerCallback(std::shared_ptr<XToponNotifications> notifications)
    : n_(std::move(notifications)) {}

void BannerCallback::onAdLoad(const std::string& /*unitId*/) { n_->isBannerOK = true; }

void BannerCallback::onAdLoadFail(const std::string& unitId, const std::string& code,
                                  const std::string& message) {
  loggedFailure("onAdLoadFail", unitId, code, message);
}

void BannerCallback::onAdImpress(const std::string& unitId, const Info&) {
  logged("onAdImpress", unitId);
}

void BannerCallback::onAdClick(const std::string& unitId, const Info&) {
  logged("onAdClick", unitId);
}

void BannerCallback::onAdAutoRefresh(const std::string& unitId, const Info&) {
  logged("onAdAutoRefresh", unitId);
}

void BannerCallback::onAdAutoRefreshFail(const std::string& unitId, const std::string& code,
                                         const std::string& message) {
  loggedFailure("onAdAutoRefreshFail", unitId, code, message);
}

void BannerCallback::onAdClose(const std::string& unitId) { logged("onAdClose", unitId); }

void BannerCallback::onAdCloseButtonTapped(const std::string& unitId, const Info&) {
  logged("onAdCloseButtonTapped", unitId);
}

void BannerCallback::startLoadingADSource(const std::string& unitId, const Info&) {
  logged("startLoadingADSource", unitId);
}

void BannerCallback::finishLoadingADSource(const std::string& unitId, const Info&) {
  logged("finishLoadingADSource", unitId);
}

void BannerCallback::failToLoadADSource(const std::string& unitId, const Info&,
                                        const std::string& code, const std::string& message) {
  loggedFailure("failToLoadADSource", unitId, code, message);
}

void BannerCallback::startBiddingADSource(const std::string& unitId, const Info&) {
  logged("startBiddingADSource", unitId);
}

void BannerCallback::finishBiddingADSource(const std::string& unitId, const Info&) {
  logged("finishBiddingADSource", unitId);
}

void BannerCallback::failBiddingADSource(const std::string& unitId, const Info&,
                                         const std::string& code, const std::string& message) {
  loggedFailure("failBiddingADSource", unitId, code, message);
}
