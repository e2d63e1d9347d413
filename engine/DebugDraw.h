#pragma once

#include <vector>

#include "engine/Values.h"

namespace engine {

// Lines drawn in the development view. Nothing is shown here; each line is recorded with the
// scaled time it was drawn at, and stays listed for its duration (at least the frame it was
// drawn in).
class DebugDraw {
 public:
  struct Line {
    Vector3 start;
    Vector3 end;
    Color color;
    float duration = 0;
    double drawnAt = 0;  // Time::time() of the frame
  };

  static void drawLine(const Vector3& start, const Vector3& end, const Color& color,
                       float duration);
  // Lines still shown now (drawn in this frame, or whose duration has not run out).
  static std::vector<Line> visible();
  // Every line drawn since the last clear, shown or not.
  static const std::vector<Line>& drawn();
  static void clear();
};

}  // namespace engine
