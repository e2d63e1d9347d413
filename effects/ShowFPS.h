#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Values.h"

namespace FastShadow {

// Counts frames against real time and shows the rate, refreshed every f_UpdateInterval
// seconds, in the top right corner.
class ShowFPS : public engine::ComponentOf<ShowFPS> {
 public:
  float f_UpdateInterval = 0.5f;
  float f_LastInterval = 0;
  std::int32_t i_Frames = 0;
  float f_Fps = 0;
  bool isShow = true;

  void start() override;
  void update() override;

  // The label the immediate-mode GUI draws ("FPS:60.0"), empty when hidden, and where.
  std::string label() const;
  engine::Rect labelRect() const;
};

}  // namespace FastShadow
