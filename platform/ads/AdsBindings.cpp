/*
 * Makes the advertising calls reachable from scripts by registering XToponWaper and its methods
 * with the runtime. Each entry ties a script name to a member function and a help text, most with
 * parameter names as well. Load calls take the paths of script functions for success and failure,
 * since the outcome comes later through a listener and the notification queue. The ads subsystem
 * passes publishAds as its publish step and empties the queue from its own frame step after the
 * scripts.
 */
#include "platform/ads/AdsBindings.h"

#include "platform/ads/XToponWaper.h"
#include "script/Class.h"

// The quoted names are the ones scripts call, so renaming a C++ method leaves scripts working as
// long as its string stays the same, while changing a string breaks them.
void publishAds(script::Runtime& rt) {
  // The whole registration is one expression on a temporary Class object, which lives until the
  // final semicolon; a new entry has to go into the chain before it.
  script::Class<XToponWaper>(rt, "XToponWaper",
                             "Rewarded videos, interstitials and banners. Callbacks are dotted "
                             "paths of global functions; the first path given for each kind "
                             "stays in force; one notification reaches the scripts per frame.")
      .function("initXAd", &XToponWaper::initXAd,
                {"Initialises the SDK once; \"debug\" turns on its debug log.", {"state"}})
      .function("isReadyVideo", &XToponWaper::isReadyVideo,
                {"True when a rewarded video of the placement is loaded.", {"placeID"}})
      .function("isInterstitialReady", &XToponWaper::isInterstitialReady,
                {"True when an interstitial of the placement is loaded.", {"placeId"}})
      .function("isBannerReady", &XToponWaper::isBannerReady, "True once a banner has loaded.")
      .function("loadVideo", &XToponWaper::loadVideo,
                {"Loads a rewarded video; ignored while another load is in flight. "
                 "loaded(id), failed(id, code).",
                 {"unitID", "loadedCallback", "loadFailCallback"}})
      .function("loadInterstitialAd", &XToponWaper::loadInterstitialAd,
                {"Loads an interstitial. loaded(id), failed(id, code).",
                 {"unitID", "loadedCallback", "loadFailCallback"}})
      .function("loadBannerAd", &XToponWaper::loadBannerAd,
                {"Loads a banner of w x h pixels.", {"unitID", "w", "h"}})
      .function("showVideo", &XToponWaper::showVideo,
                {"Shows a rewarded video; a sceneID other than \"default\" or empty goes to "
                 "the SDK as its scenario. reward(id), close(id, false), click(id).",
                 {"unitID", "sceneID", "rewardCallback", "closeCallback", "clickCallback"}})
      .function("showInterstitial", &XToponWaper::showInterstitial,
                {"Shows the interstitial when one is ready. close(id), click(id).",
                 {"unitID", "interCloseCallback", "interClickCallback"}})
      .function("showBanner", &XToponWaper::showBanner,
                {"Shows the banner at the top for bType \"top\", else at the bottom.",
                 {"unitID", "bType"}})
      .function("closeBanner", &XToponWaper::closeBanner, {"Hides the banner.", {"unitID"}})
      .function("removeBanner", &XToponWaper::removeBanner, {"Removes the banner.", {"unitID"}})
      .function("setTopBannerPadding", &XToponWaper::setTopBannerPadding,
                {"Accepted and logged; it has no effect.", {"padding"}});
}
