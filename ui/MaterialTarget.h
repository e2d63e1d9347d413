#pragma once

#include <string_view>

#include "engine/Values.h"

// A renderer's own material as the UI components set it: named float and colour properties.
// The scene's renderers implement it; the components only name the properties.
class MaterialTarget {
 public:
  virtual ~MaterialTarget() = default;
  virtual void setFloat(std::string_view name, float value) = 0;
  virtual void setColor(std::string_view name, const engine::Color& value) = 0;
};
