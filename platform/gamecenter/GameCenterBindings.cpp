/*
 * Registers the two sign-in and leaderboard classes with the script runtime, giving each function
 * a help text and its argument names. Functions and the state field are bound by address, the
 * three sign-in states as plain values.
 */
#include "platform/gamecenter/GameCenterBindings.h"

#include "platform/gamecenter/XGameCenterWaper.h"
#include "script/Class.h"

void publishGameCenter(script::Runtime& rt) {
  // The quoted names are given to the runtime separately from the C++ identifiers, so renaming a
  // method here does not rename it for the scripts; its string has to change too.
  script::Class<XGameCenterWaper>(rt, "XGameCenterWaper",
                                  "Leaderboards and achievements of the social platform.")
      .function("doGameCenter", &XGameCenterWaper::doGameCenter,
                {"\"achievement\" / \"leaderboard\" call the global `call` with a JSON array; "
                 "\"score\" and \"progress\" report num; \"friend\" loads the friends. Only "
                 "\"friend\" works while the player is not signed in.",
                 {"type", "id", "num", "call"}})
      .function("authenticateGameCenter", &XGameCenterWaper::authenticateGameCenter,
                {"Does nothing.", {"on_callback(state, id, name, token)"}})
      .value("AUTH_SUCCESS", XGameCenterWaper::AUTH_SUCCESS, "Sign-in state: signed in (0).")
      .value("AUTH_ED", XGameCenterWaper::AUTH_ED, "Sign-in state: already signed in (1).")
      .value("AUTH_FAILED", XGameCenterWaper::AUTH_FAILED, "Sign-in state: failed (2).")
      .staticField("gameCenterState", &XGameCenterWaper::gameCenterState, "Unused.");
  script::Class<XGoogleGameWaper>(rt, "XGoogleGameWaper", "Another platform's sign-in.")
      .function("authenticateGoogle", &XGoogleGameWaper::authenticateGoogle,
                {"Does nothing.", {"on_callback(state, id, name, token)"}});
}
