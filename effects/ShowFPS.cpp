/*
 * Averages the frame rate over short spells of real time; update does the counting, and the label
 * methods only read the result.
 */
#include "effects/ShowFPS.h"

#include <cstdio>

#include "engine/Screen.h"
#include "engine/Time.h"

namespace FastShadow {

void ShowFPS::start() {
  f_LastInterval = static_cast<float>(engine::Time::realtimeSinceStartup());
  i_Frames = 0;
}

void ShowFPS::update() {
  ++i_Frames;
  const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
  if (now > f_LastInterval + f_UpdateInterval) {
    // Divides by the time that really passed, not the nominal interval: 31 frames in 0.52 s give
    // 59.6.
    f_Fps = static_cast<float>(i_Frames) / (now - f_LastInterval);
    i_Frames = 0;
    f_LastInterval = now;
  }
}

std::string ShowFPS::label() const {
  if (!isShow) return {};
  char text[32];
  std::snprintf(text, sizeof text, "FPS:%.1f", static_cast<double>(f_Fps));
  return text;
}

engine::Rect ShowFPS::labelRect() const {
  // A box 60 wide, flush with the right edge.
  return {static_cast<float>(engine::Screen::width() - 60), 0, 60, 100};
}

}  // namespace FastShadow
