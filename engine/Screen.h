#pragma once

#include "engine/Settings.h"
#include "engine/Values.h"

namespace engine {

enum class ScreenOrientation {
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

// The display, as configured: screenWidth, screenHeight, safeArea ([x,y,w,h]) or the
// screen.* settings (see Application).
class Screen {
 public:
  // sleepTimeout values.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  static int width();
  static int height();
  // Changes the screen size (a rotation, a resolution switch); the safe area follows when it was
  // the whole screen. Sizes below 1 are ignored.
  static void setResolution(int width, int height);
  static float dpi();
  // The part of the screen not covered by notches and bars, in pixels; the whole screen by default.
  static Rect safeArea();
  static int sleepTimeout();
  static void setSleepTimeout(int value);
  // The display's resolution request: width and height (kept in 1..16384) and full-screen mode.
  static void setResolution(int width, int height, bool fullScreen);
  static bool fullScreen();
  static ScreenOrientation orientation();
  static void setOrientation(ScreenOrientation o);

 private:
  friend class Application;
  static void configure(const Settings& settings);
};

}  // namespace engine
