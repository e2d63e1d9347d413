#pragma once

namespace engine {

// Where content smaller than its space sits: row (upper, middle, lower) × column (left, centre,
// right), numbered row-major from UpperLeft = 0 to LowerRight = 8.
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

}  // namespace engine
