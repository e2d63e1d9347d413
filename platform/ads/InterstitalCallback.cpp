#include "platform/ads/InterstitalCallback.h"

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

InterstitalCallback::InterstitalCallback(std::shared_ptr<XToponNotifications> notifications)
    : n_(std::move(notifications)) {}

void InterstitalCallback::onInterstitialAdLoad(const std::string& unitId) {
  XToponCallbackObj entry;
  entry.placementId = unitId;
  entry.callback = n_->copy(&XToponCallbackFields::inter_loaded_callback);
  n_->add(std::move(entry), " 插屏加载成功 回调队列异常：");
}

void InterstitalCallback::onInterstitialAdLoadFail(const std::string& unitId,
                                                   const std::string& code,
                                                   const std::string& /*message*/) {
  XToponCallbackObj entry;
  entry.placementId = unitId;
  entry.type = 2;
  entry.code = code;
  entry.callback_2 = n_->copy(&XToponCallbackFields::inter_loadfail_callback);
  n_->add(std::move(entry), " 插屏加载失败 回调队列异常：");
}

void InterstitalCallback::onInterstitialAdShow(const std::string& unitId, const Info&) {
  logged("onInterstitialAdShow", unitId);
}

void InterstitalCallback::onInterstitialAdFailedToShow(const std::string& unitId) {
  logged("onInterstitialAdFailedToShow", unitId);
}

void InterstitalCallback::onInterstitialAdClose(const std::string& unitId, const Info&) {
  XToponCallbackObj entry;
  entry.placementId = unitId;
  entry.callback = n_->copy(&XToponCallbackFields::inter_close_callback);
  n_->add(std::move(entry), " 关闭插屏 回调异常：");
}

void InterstitalCallback::onInterstitialAdClick(const std::string& unitId, const Info&) {
  XToponCallbackObj entry;
  entry.placementId = unitId;
  entry.callback = n_->copy(&XToponCallbackFields::inter_click_callback);
  n_->add(std::move(entry), " 插屏点击 回调异常：");
}

void InterstitalCallback::onInterstitialAdStartPlayingVideo(const std::string& unitId,
                                                            const Info&) {
  logged("onInterstitialAdStartPlayingVideo", unitId);
}

void InterstitalCallback::onInterstitialAdEndPlayingVideo(const std::string& unitId, const Info&) {
  logged("onInterstitialAdEndPlayingVideo", unitId);
}

void InterstitalCallback::onInterstitialAdFailedToPlayVideo(const std::string& unitId,
                                                            const std::string& code,
                                                            const std::string& message) {
  loggedFailure("onInterstitialAdFailedToPlayVideo", unitId, code, message);
}

void InterstitalCallback::startLoadingADSource(const std::string& unitId, const Info&) {
  logged("startLoadingADSource", unitId);
}

void InterstitalCallback::finishLoadingADSource(const std::string& unitId, const Info&) {
  logged("finishLoadingADSource", unitId);
}

void InterstitalCallback::failToLoadADSource(const std::string& unitId, const Info&,
                                             const std::string& code, const std::string& message) {
  loggedFailure("failToLoadADSource", unitId, code, message);
}

void InterstitalCallback::startBiddingADSource(const std::string& unitId, const Info&) {
  logged("startBiddingADSource", unitId);
}

void InterstitalCallback::finishBiddingADSource(const std::string& unitId, const Info&) {
  logged("finishBiddingADSource", unitId);
}

void InterstitalCallback::failBiddingADSource(const std::string& unitId, const Info&,
                                              const std::string& code, const std::string& message) {
  loggedFailure("failBiddingADSource", unitId, code, message);
}
