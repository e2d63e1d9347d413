/*
 * Registers two script classes, one for each store channel, pairing script names with C++
 * functions and help texts. Both offer the same four steps for a rewarded video: start the ad SDK,
 * load, ask whether one is ready, show. XMiWaper also covers consent, login and exit, which
 * XVivoWaper does not have.
 */
#include "platform/store/StoreBindings.h"

#include "platform/store/XMiWaper.h"
#include "platform/store/XVivoWaper.h"
#include "script/Class.h"

// An ad callback is handed over as text, for example "Shop.onReward" for onReward inside the
// global Shop, so it has to be reachable from the globals by that path.
void publishStore(script::Runtime& rt) {
  script::Class<XMiWaper>(rt, "XMiWaper",
                          "The Xiaomi store channel: consent, login, exit and rewarded videos. "
                          "Ad callbacks are dotted paths of global functions.")
      .function("miUserAgreed", &XMiWaper::miUserAgreed,
                "Tells the channel the player accepted the privacy terms.")
      .function("miLogin", &XMiWaper::miLogin,
                {"Logs in; loginCallback(uid) on the main thread.", {"loginCallback(uid)"}})
      .function("miExit", &XMiWaper::miExit, "The channel's exit flow.")
      .function("miAdInit", &XMiWaper::miAdInit,
                {"Starts the channel's ad SDK; loads and shows are refused until it is ready.",
                 {"state"}})
      .function("miAdLoad", &XMiWaper::miAdLoad,
                {"Loads a rewarded video; loaded(adid), failed(adid, code).",
                 {"adTagId", "userId", "loadedCallback", "loadFailCallback"}})
      .function("miAdIsReady", &XMiWaper::miAdIsReady,
                {"True when a loaded video can be shown (the tag is not passed on).", {"adTagId"}})
      .function("miAdShow", &XMiWaper::miAdShow,
                {"Shows the video; reward(adid), close(adid, isReward), click(adid).",
                 {"adTagId", "rewardCallback", "closeCallback", "clickCallback"}});
  // These names differ from XMiWaper's ad functions only in their prefix, and the argument labels
  // keep the same order, so a change to one list usually belongs in the other. Here loading does
  // not wait for vivoAdInit, while the Xiaomi channel refuses loads until its SDK is ready.
  script::Class<XVivoWaper>(rt, "XVivoWaper",
                            "The Vivo store channel's rewarded videos (ready from the start). "
                            "Ad callbacks are dotted paths of global functions.")
      .function("vivoAdInit", &XVivoWaper::vivoAdInit, {"Starts the channel's ad SDK.", {"state"}})
      .function("vivoAdLoad", &XVivoWaper::vivoAdLoad,
                {"Loads a rewarded video; loaded(adid), failed(adid, code).",
                 {"adTagId", "userId", "loadedCallback", "loadFailCallback"}})
      .function("vivoAdIsReady", &XVivoWaper::vivoAdIsReady,
                {"True when a loaded video can be shown (the tag is not passed on).", {"adTagId"}})
      .function("vivoAdShow", &XVivoWaper::vivoAdShow,
                {"Shows the video; reward(adid), close(adid, isReward), click(adid).",
                 {"adTagId", "rewardCallback", "closeCallback", "clickCallback"}});
}
