#pragma once

#include <tuple>

#include "engine/Values.h"

// Screen, safe-area and soft-keyboard geometry for scripts, in pixels.
class ScreenWaper {
 public:
  // (width, height) the soft keyboard and system bars cover; (0, 0) off Android.
  static engine::Vector2 GetKeyBoardRect();
  static engine::Rect getSafeArea();
  static engine::Rect getWindowArea();
  static engine::Rect getScreenArea() { return getWindowArea(); }
};
