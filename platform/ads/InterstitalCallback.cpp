/*
 * Turns interstitial reports from the SDK into queue entries for the scripts. Each queued event
 * fills an XToponCallbackObj with the placement id and the registered callback for that event,
 * then moves it into the shared notifications. No script function is called here, because reports
 * come in on an SDK thread; the entries wait for the main loop.
 */
#include "platform/ads/InterstitalCallback.h"

#include <utility>

InterstitalCallback::InterstitalCallback(std::shared_ptr<XToponNotifications> notifications)
    : n_(std::move(notifications)) {}

// The callback is looked up when the report arrives, not when the load was asked for, so the path
// registered at that moment is the one used.
void InterstitalCallback::onInterstitialAdLoad(const std::string& unitId) {
  XToponCallbackObj entry;
  entry.placementId = unitId;
  entry.callback = n_->copy(&XToponCallbackFields::inter_loaded_callback);
  n_->add(std::move(entry), " 插屏加载成功 回调队列异常：");
}

// The scripts' failure callback takes an id and a code, so the message is dropped here.
void InterstitalCallback::onInterstitialAdLoadFail(const std::string& unitId,
                                                   const std::string& code,
                                                   const std::string& /*message*/) {
  XToponCallbackObj entry;
  entry.placementId = unitId;
  // A failure entry differs from the others in three fields that belong together: type 2, the
  // code, and callback_2 in place of callback. The other events leave type at its default.
  entry.type = 2;
  entry.code = code;
  entry.callback_2 = n_->copy(&XToponCallbackFields::inter_loadfail_callback);
  n_->add(std::move(entry), " 插屏加载失败 回调队列异常：");
}

void InterstitalCallback::onInterstitialAdShow(const std::string& unitId, const Info&) {
  logDeveloperCallback("onInterstitialAdShow", unitId);
}

void InterstitalCallback::onInterstitialAdFailedToShow(const std::string& unitId) {
  logDeveloperCallback("onInterstitialAdFailedToShow", unitId);
}

// A close is queued whether or not a click came before it, and each of the two gets an entry of
// its own.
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
  logDeveloperCallback("onInterstitialAdStartPlayingVideo", unitId);
}

void InterstitalCallback::onInterstitialAdEndPlayingVideo(const std::string& unitId, const Info&) {
  logDeveloperCallback("onInterstitialAdEndPlayingVideo", unitId);
}

void InterstitalCallback::onInterstitialAdFailedToPlayVideo(const std::string& unitId,
                                                            const std::string& code,
                                                            const std::string& message) {
  logDeveloperCallbackFailure("onInterstitialAdFailedToPlayVideo", unitId, code, message);
}
