#pragma once

#include <optional>
#include <string_view>

#include "engine/Values.h"

namespace engine {

// The engine's HTML-style colour texts: #RGB, #RGBA, #RRGGBB, #RRGGBBAA (hex digits of either
// case) and the colour names red, cyan, blue, darkblue, lightblue, purple, yellow, lime,
// fuchsia, white, silver, grey, black, orange, brown, maroon, green, olive, navy, teal, aqua,
// magenta (any case).
class ColorUtility {
 public:
  static std::optional<Color> tryParseHtmlString(std::string_view text);
};

}  // namespace engine
