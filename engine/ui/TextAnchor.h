#pragma once

#include <optional>
#include <string_view>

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

// "MiddleCenter" for TextAnchor::MiddleCenter.
const char* textAnchorName(TextAnchor a);
// By name ("MiddleCenter", case as written) or by number ("4", 0 to 8); nullopt otherwise.
std::optional<TextAnchor> textAnchorFromName(std::string_view name);

}  // namespace engine
