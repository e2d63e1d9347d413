/*
 * Forwards load and show requests to the current AdSdk and brings its events back to script
 * functions. A load or show call first resolves the script paths it was given into shared fields.
 * When an event arrives, a handler copies the matching field into an XToponCallbackObj and queues
 * it. updateCallback later takes that entry and calls the function. The handlers share the
 * XToponNotifications object rather than the manager, and nothing is delivered until initXAd has
 * set isInitedAds.
 */
#include "platform/ads/XToponManager.h"

#include <exception>
#include <functional>
#include <map>

#include "engine/Application.h"
#include "engine/Log.h"
#include "host/AppConst.h"
#include "host/LuaEnvSingleton.h"
#include "host/XDebug.h"
#include "platform/ads/BannerCallback.h"
#include "platform/ads/InterstitalCallback.h"
#include "platform/ads/SimulatedAdSdk.h"

using platform::ads::AdSdk;
using platform::ads::ATAdErrorEventArgs;
using platform::ads::ATAdEventArgs;
using platform::ads::ATBannerAdShowingPosition;

namespace {

// Recovers the plain signature from a std::function type, because resolve knows only the field's
// type while lookupAs wants the signature. For XToponCallback_2 the result is void(std::string,
// std::string).
template <class F>
struct Shape;
template <class... A>
struct Shape<std::function<void(A...)>> {
  using type = void(A...);
};

}  // namespace

// The queue is held by shared_ptr because the event handlers and both listeners are given it as
// well.
XToponManager::XToponManager() : notifications_(std::make_shared<XToponNotifications>()) {}

std::shared_ptr<AdSdk> XToponManager::sdk() {
  auto current = AdSdk::current();
  if (current) return current;
  auto made =
      std::make_shared<platform::ads::SimulatedAdSdk>(engine::Application::settings().get("ads"));
  AdSdk::setCurrent(made);
  return made;
}

// A path that names no function (or no runtime to look in) leaves the field as it is.
template <class F>
void XToponManager::resolve(F XToponCallbackFields::*field,
                            const std::optional<std::string>& path) {
  // A field that already holds a function skips the lookup, so a different path passed later is
  // ignored until clearFields empties the field.
  if (!notifications_->isEmpty(field) || !path) return;
  script::Runtime* rt = LuaEnvSingleton::current();
  if (!rt) return;
  // setIfEmpty tests the field again under its lock and ignores an empty function, so a failed
  // lookup leaves the field open for a later call to fill.
  notifications_->setIfEmpty(field, F(rt->lookupAs<typename Shape<F>::type>(*path)));
}

void XToponManager::initXAd(const std::string& state) {
  auto ad = sdk();
  // Only the exact text "debug" turns debug logging on; "Debug" or an empty text turns it off.
  // This runs on repeated calls too, unlike the initialisation below.
  isDebug = state == "debug";
  ad->setLogDebug(isDebug);
  if (!AppConst::gameChannel.empty()) ad->setChannel(AppConst::gameChannel);
  // Guards against a second initSDK call. clearInfo resets the flag, so the next initXAd after it
  // initialises again.
  if (!isInitedAds) {
    const auto& settings = engine::Application::settings();
    ad->initSDK(settings.getString("toponAppId"), settings.getString("toponAppKey"));
    isInitedAds = true;
  }
}

// Each handler captures its own shared_ptr to the notifications, so the queue stays valid for as
// long as the SDK keeps the handlers. Handlers that report to scripts only queue an entry; the
// script call waits for updateCallback.
void XToponManager::addRewardedVideoHandlers() {
  auto n = notifications_;
  platform::ads::ATRewardedVideoEvents events;
  events.onAdLoadEvent = [n](const ATAdEventArgs& e) {
    // Cleared before the entry is queued, so a new loadVideo is accepted even though the script
    // has not yet been told of this one.
    n->isLoadingVidio = false;
    XDebug::Log("Developer callback onAdLoad_reward :" + e.placementId + " " +
                e.callbackInfo.adunit_id);
    // The type is left at its default of 1, which selects the callback that takes only the id.
    XToponCallbackObj entry;
    entry.placementId = e.callbackInfo.adunit_id;
    entry.callback = n->copy(&XToponCallbackFields::reward_loaded_callback);
    n->add(std::move(entry), " 激励加载成功 回调队列异常：");
  };
  events.onAdLoadFailureEvent = [n](const ATAdErrorEventArgs& e) {
    // A failed load must release the flag as well, or loadVideo would keep returning early and no
    // retry could start.
    n->isLoadingVidio = false;
    XDebug::Log("Developer onRewardedVideoAdLoadFail :" + e.placementId + " " +
                e.callbackInfo.adunit_id + "--erg.code:" + e.code + "--msg:" + e.message);
    XToponCallbackObj entry;
    entry.placementId = e.callbackInfo.adunit_id;
    // The type must match the function member that is filled: 2 makes updateCallback use
    // callback_2 and pass the code. The message text goes to the log only.
    entry.type = 2;
    entry.code = e.code;
    entry.callback_2 = n->copy(&XToponCallbackFields::reward_loadfail_callback);
    n->add(std::move(entry), " 激励加载失败 回调队列异常：");
  };
  // Start, end and playback failure are only logged. They queue nothing, so these handlers need no
  // access to the notifications.
  events.onAdVideoStartEvent = [](const ATAdEventArgs& e) {
    XDebug::Log("Developer onAdVideoStartEvent_reward : " + e.callbackInfo.adunit_id +
                e.callbackInfo.toString());
  };
  events.onAdVideoEndEvent = [](const ATAdEventArgs& e) {
    XDebug::Log("Developer onAdVideoEndEvent_reward :" + e.callbackInfo.adunit_id +
                e.callbackInfo.toString());
  };
  events.onAdVideoFailureEvent = [](const ATAdErrorEventArgs& e) {
    XDebug::Log("Developer onAdVideoPlayFail_reward :" + e.callbackInfo.adunit_id +
                e.callbackInfo.toString());
  };
  events.onAdClickEvent = [n](const ATAdEventArgs& e) {
    engine::Log::info("Developer callback onAdClick :" + e.placementId + " " +
                      e.callbackInfo.adunit_id);
    XDebug::Log("Developer onRewardVideoAdPlayClicked------");
    XToponCallbackObj entry;
    entry.placementId = e.callbackInfo.adunit_id;
    entry.callback = n->copy(&XToponCallbackFields::reward_click_callback);
    n->add(std::move(entry), " 激励点击 回调异常：");
  };
  events.onRewardEvent = [n](const ATAdEventArgs& e) {
    XDebug::Log("Developer onReward_reward------" + e.placementId + " " + e.callbackInfo.adunit_id);
    XToponCallbackObj entry;
    entry.placementId = e.callbackInfo.adunit_id;
    entry.callback = n->copy(&XToponCallbackFields::reward_callback);
    n->add(std::move(entry), " 奖励 回调异常：");
  };
  // The close always says "no reward": the reward itself went to reward_callback.
  events.onAdVideoCloseEvent = [n](const ATAdEventArgs& e) {
    XDebug::Log("Developer onAdVideoClosedEvent_reward-----:" + e.placementId + " " +
                e.callbackInfo.adunit_id);
    XToponCallbackObj entry;
    entry.placementId = e.callbackInfo.adunit_id;
    // Type 3 is the one that passes haveReward on to the script.
    entry.type = 3;
    entry.haveReward = false;
    entry.rewardCloseCallback = n->copy(&XToponCallbackFields::reward_close_callback);
    n->add(std::move(entry), " 关闭 回调异常：");
  };
  sdk()->addRewardedVideoEvents(std::move(events));
}

void XToponManager::loadVideo(const std::string& unitID,
                              const std::optional<std::string>& loadedCallback,
                              const std::optional<std::string>& loadFailCallback) {
  // While a load is pending the whole call is dropped, including its callback paths, which are not
  // resolved. The load or load-failure event ends this state.
  if (notifications_->isLoadingVidio) return;
  notifications_->isLoadingVidio = true;
  // The handlers are added once per manager. Adding them again would queue each event twice and so
  // call the script twice.
  if (!isAddCallbackListener) {
    isAddCallbackListener = true;
    XDebug::Log("Developer init video....unitid:" + unitID);
    addRewardedVideoHandlers();
  }
  // Resolved before the load is requested, so the functions are in place when the handlers copy
  // them.
  resolve(&XToponCallbackFields::reward_loaded_callback, loadedCallback);
  resolve(&XToponCallbackFields::reward_loadfail_callback, loadFailCallback);
  sdk()->loadVideoAd(unitID, {});
}

void XToponManager::loadInterstitialAd(const std::string& unitID,
                                       const std::optional<std::string>& loadedCallback,
                                       const std::optional<std::string>& loadFailCallback) {
  // One listener serves all interstitial units; it is created and registered on the first load and
  // kept in the member.
  if (!interCallbackListener) {
    interCallbackListener = std::make_shared<InterstitalCallback>(notifications_);
    sdk()->setInterstitialListener(interCallbackListener);
  }
  resolve(&XToponCallbackFields::inter_loaded_callback, loadedCallback);
  resolve(&XToponCallbackFields::inter_loadfail_callback, loadFailCallback);
  sdk()->loadInterstitialAd(unitID, nlohmann::json::object());
}

void XToponManager::loadBannerAd(const std::string& unitID, std::int32_t w, std::int32_t h) {
  if (!bannerCallbackListener) {
    bannerCallbackListener = std::make_shared<BannerCallback>(notifications_);
    sdk()->setBannerListener(bannerCallbackListener);
  }
  std::map<std::string, platform::ads::ATSize> extra;
  extra[AdSdk::kATBannerAdLoadingExtraBannerAdSizeStruct] = {w, h, true};
  sdk()->loadBannerAd(unitID, extra);
}

bool XToponManager::isVideoReady(const std::string& unitID) {
  XDebug::Log("Developer isReady ?...." + unitID);
  bool ready = sdk()->hasAdReady(unitID);
  XDebug::Log(std::string("Developer isReady video....") + (ready ? "True" : "False"));
  return ready;
}

bool XToponManager::isInterReady(const std::string& unitID) {
  bool ready = sdk()->hasInterstitialAdReady(unitID);
  XDebug::Log(std::string("Developer isReady video....") + (ready ? "True" : "False"));
  return ready;
}

// The callbacks are resolved before the ad is shown, since the handlers copy the fields at the
// moment an event arrives.
void XToponManager::showVideo(const std::string& unitID, const std::optional<std::string>& sceneID,
                              const std::optional<std::string>& rewardCallback,
                              const std::optional<std::string>& closeCallback,
                              const std::optional<std::string>& clickCallback) {
  XDebug::Log("Developer show video....");
  resolve(&XToponCallbackFields::reward_callback, rewardCallback);
  resolve(&XToponCallbackFields::reward_click_callback, clickCallback);
  resolve(&XToponCallbackFields::reward_close_callback, closeCallback);
  // A scene is passed on only when it names something specific: "shop" is sent as Scenario, while
  // a missing, empty or "default" scene uses the plain showAd.
  if (sceneID && !sceneID->empty() && *sceneID != "default")
    sdk()->showAd(unitID, {{"Scenario", *sceneID}});
  else
    sdk()->showAd(unitID);
}

void XToponManager::showInterstitial(const std::string& unitID,
                                     const std::optional<std::string>& interCloseCallback,
                                     const std::optional<std::string>& interClickCallback) {
  resolve(&XToponCallbackFields::inter_close_callback, interCloseCallback);
  resolve(&XToponCallbackFields::inter_click_callback, interClickCallback);
  // When no ad is ready the call ends without showing anything or queueing a notification, but the
  // callbacks resolved above stay stored.
  if (isInterReady(unitID)) sdk()->showInterstitialAd(unitID);
}

void XToponManager::showBanner(const std::string& unitID, const std::string& bType) {
  // Any value other than exactly "top" places the banner at the bottom.
  sdk()->showBannerAd(unitID, bType == "top"
                                  ? ATBannerAdShowingPosition::kATBannerAdShowingPisitionTop
                                  : ATBannerAdShowingPosition::kATBannerAdShowingPisitionBottom);
}

void XToponManager::hideBanner(const std::string& unitID) { sdk()->hideBannerAd(unitID); }

// Uses the overload without a position, unlike showBanner.
void XToponManager::reshowBanner(const std::string& unitID) { sdk()->showBannerAd(unitID); }

void XToponManager::removeBanner(const std::string& unitID) { sdk()->cleanBannerAd(unitID); }

// With three entries queued, three calls are needed to deliver them, oldest first. Before
// initialisation the entries stay in the queue.
void XToponManager::updateCallback() {
  if (!isInitedAds) return;
  // The entry is removed before its function runs, so a script error cannot cause a second
  // delivery, and the queue lock is free if the script starts another ad request.
  auto entry = notifications_->take();
  if (!entry) return;
  XDebug::Log(std::string("3调用lua  关闭:") + (entry->haveReward ? "True" : "False") + "--" +
              entry->placementId);
  // An empty function (never resolved, or cleared) is reported here, in the frame's turn; the
  // entry is gone either way.
  try {
    // An entry whose type is not 1, 2 or 3 is dropped without a call.
    switch (entry->type) {
      case 1:
        entry->callback(entry->placementId);
        break;
      case 2:
        entry->callback_2(entry->placementId, entry->code);
        break;
      case 3:
        entry->rewardCloseCallback(entry->placementId, entry->haveReward);
        break;
      default:
        break;
    }
  } catch (const std::bad_function_call&) {
    // std::bad_function_call derives from std::exception, so its handler has to stand first to
    // give this more specific message.
    XDebug::LogError("XToponManager: no script function for the notification of " +
                     entry->placementId + " (type " + std::to_string(entry->type) + ")");
  } catch (const std::exception& e) {
    XDebug::LogError("XToponManager: delivering the notification of " + entry->placementId +
                     " failed: " + e.what());
  }
}

// Pending entries and resolved functions are dropped, so scripts have to name their callbacks
// again. The listeners and isAddCallbackListener are kept, because the handlers are still
// registered and must not be added twice.
void XToponManager::clearInfo() {
  showUnitID.clear();
  isInitedAds = false;
  isDebug = false;
  notifications_->isBannerOK = false;
  notifications_->clear();
  notifications_->clearFields();
}
