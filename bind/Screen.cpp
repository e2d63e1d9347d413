/*
 * Presents the engine's static screen functions to scripts as properties of one class. Values are
 * fetched from the engine at the time of the read, and orientation and sleepTimeout can also be
 * written.
 */
#include "engine/Screen.h"

#include "script/Class.h"

namespace bind {

namespace {
// An empty tag that gives the class description a type to hang on; no constructor is registered
// for it.
struct ScreenFacade {};
}  // namespace

void publishScreen(script::Runtime& rt) {
  using engine::Screen;
  // sleepTimeout carries two meanings in one int: a number of seconds, or one of the two constants
  // registered last.
  script::Class<ScreenFacade>(rt, "Engine.Screen", "The display.")
      .staticProperty(
          "width", [] { return Screen::width(); }, "Width in pixels.")
      .staticProperty(
          "height", [] { return Screen::height(); }, "Height in pixels.")
      .staticProperty(
          "dpi", [] { return Screen::dpi(); }, "Pixels per inch.")
      .staticProperty(
          "safeArea", [] { return Screen::safeArea(); },
          "The part of the display free of notches and rounded corners, in pixels.")
      .staticProperty(
          "orientation", [] { return Screen::orientation(); },
          [](engine::ScreenOrientation o) { Screen::setOrientation(o); }, "The orientation.")
      .staticProperty(
          "sleepTimeout", [] { return Screen::sleepTimeout(); },
          [](int v) { Screen::setSleepTimeout(v); },
          "Seconds before the display sleeps, or NeverSleep / SystemSetting.")
      .value("NeverSleep", Screen::kNeverSleep, "sleepTimeout: never sleep.")
      .value("SystemSetting", Screen::kSystemSetting, "sleepTimeout: as the device is set.");
}

}  // namespace bind
