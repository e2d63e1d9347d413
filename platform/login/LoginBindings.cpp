/*
 * Registers XTapTapWaper with the script runtime, pairing each script-visible name with a static
 * C++ function and a help text. The login subsystem sets publishLogin as its publish step, so
 * scripts reach these functions by name once that step has run. Nothing is kept here, and the
 * functions themselves pass the work on.
 */
#include "platform/login/LoginBindings.h"

#include "platform/login/XTapTapWaper.h"
#include "script/Class.h"

// The quoted names are what scripts call, so changing one breaks its callers although the C++
// still compiles. The inner braces label the arguments in parameter order, title before content
// for closeMoment; a callback's label also spells out what it receives.
void publishLogin(script::Runtime& rt) {
  script::Class<XTapTapWaper>(rt, "XTapTapWaper",
                              "Account login, the play-time limits for minors and the "
                              "community pages. Results arrive on the main thread.")
      .function("initLogin", &XTapTapWaper::initLogin, "Initialises the login SDK.")
      .function("login", &XTapTapWaper::login,
                {"Logs in (the cached login, else the login page) from the next frame; "
                 "loginCallback(openid, unionid, name) once it succeeds.",
                 {"loginCallback(openid, unionid, name)"}})
      .function("initAnti", &XTapTapWaper::initAnti,
                {"Starts the play-time limits; antiCallback(code) for each report.",
                 {"antiCallback(code)"}})
      .function("startupWithTapTap", &XTapTapWaper::startupWithTapTap,
                "Starts the limits for the logged-in player; nothing before a login.")
      .function("enterAnti", &XTapTapWaper::enterAnti, "The player plays: time counts.")
      .function("leaveAnti", &XTapTapWaper::leaveAnti, "The player left: time stops.")
      .function("outAnti", &XTapTapWaper::outAnti, "Does nothing.")
      .function("initMoment", &XTapTapWaper::initMoment, "Initialises the community pages.")
      .function("openMoment", &XTapTapWaper::openMoment,
                {"Opens the community; a sceneId other than \"0\" or empty opens that page.",
                 {"sceneId"}})
      .function("closeMoment", &XTapTapWaper::closeMoment,
                {"Closes the community page.", {"title", "content"}})
      .function("publishMoment", &XTapTapWaper::publishMoment,
                {"Opens the publish page with the text.", {"content"}});
}
