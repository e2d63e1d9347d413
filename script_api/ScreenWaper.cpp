#include "script_api/ScreenWaper.h"

#include "engine/Screen.h"

// The host runs on the desktop, where no soft keyboard covers the view.
engine::Vector2 ScreenWaper::GetKeyBoardRect() { return {0, 0}; }

engine::Rect ScreenWaper::getSafeArea() { return engine::Screen::safeArea(); }

engine::Rect ScreenWaper::getWindowArea() {
  return {0, 0, static_cast<float>(engine::Screen::width()),
          static_cast<float>(engine::Screen::height())};
}
