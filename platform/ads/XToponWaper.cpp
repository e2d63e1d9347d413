/*
 * Static entry points that pass the scripts' ad requests to the single XToponManager instance.
 * They hold no state and check no arguments; callback paths travel on as optional text and are
 * looked up by the manager.
 */
#include "platform/ads/XToponWaper.h"

#include "host/XDebug.h"
#include "platform/ads/XToponManager.h"

void XToponWaper::initXAd(const std::string& state) {
  XDebug::Log("初始化topon广告---：");
  XToponManager::Instance()->initXAd(state);
}

bool XToponWaper::isReadyVideo(const std::string& placeID) {
  return XToponManager::Instance()->isVideoReady(placeID);
}

bool XToponWaper::isInterstitialReady(const std::string& placeId) {
  return XToponManager::Instance()->isInterReady(placeId);
}

// Reads the stored banner flag and does not query the SDK, unlike the video and interstitial
// checks, which ask about a given unit.
bool XToponWaper::isBannerReady() { return XToponManager::Instance()->isBannerOK(); }

// The log line is written even when the manager then drops the request because another video load
// is pending.
void XToponWaper::loadVideo(const std::string& unitID, const Path& loadedCallback,
                            const Path& loadFailCallback) {
  XDebug::Log("load topon video广告---：");
  XToponManager::Instance()->loadVideo(unitID, loadedCallback, loadFailCallback);
}

void XToponWaper::loadInterstitialAd(const std::string& unitID, const Path& loadedCallback,
                                     const Path& loadFailCallback) {
  XDebug::Log("load topon interstitial广告---：");
  XToponManager::Instance()->loadInterstitialAd(unitID, loadedCallback, loadFailCallback);
}

void XToponWaper::loadBannerAd(const std::string& unitID, std::int32_t w, std::int32_t h) {
  XDebug::Log("load topon banner广告---：");
  XToponManager::Instance()->loadBannerAd(unitID, w, h);
}

// The scene and the three callbacks share one type, so swapping two of them still compiles. The
// order here must match XToponManager::showVideo: scene, reward, close, click.
void XToponWaper::showVideo(const std::string& unitID, const Path& sceneID,
                            const Path& rewardCallback, const Path& closeCallback,
                            const Path& clickCallback) {
  XDebug::Log("显示topon广告---：");
  XToponManager::Instance()->showVideo(unitID, sceneID, rewardCallback, closeCallback,
                                       clickCallback);
}

// Does not tell the caller whether an ad appeared; isInterstitialReady can be asked beforehand.
void XToponWaper::showInterstitial(const std::string& unitID, const Path& interCloseCallback,
                                   const Path& interClickCallback) {
  XDebug::Log("显示topon  插入广告---：");
  XToponManager::Instance()->showInterstitial(unitID, interCloseCallback, interClickCallback);
}

void XToponWaper::showBanner(const std::string& unitID, const std::string& bType) {
  XDebug::Log("显示topon  banner广告---：" + unitID + " " + bType);
  XToponManager::Instance()->showBanner(unitID, bType);
}

// Closing only hides the banner through hideBanner, whereas removeBanner has the SDK clean it.
void XToponWaper::closeBanner(const std::string& unitID) {
  XDebug::Log("关闭topon  banner广告---：");
  XToponManager::Instance()->hideBanner(unitID);
}

void XToponWaper::removeBanner(const std::string& unitID) {
  XDebug::Log("移除topon  banner广告---：" + unitID);
  XToponManager::Instance()->removeBanner(unitID);
}

void XToponWaper::setTopBannerPadding(std::int32_t padding) {
  XDebug::Log("topon banner广告 偏移---：" + std::to_string(padding));
}
