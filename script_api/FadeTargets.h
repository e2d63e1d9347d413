#pragma once

#include <string_view>

#include "engine/Values.h"

// A material whose float and colour properties fades set; the scene's materials implement it.
class FadeMaterial {
 public:
  virtual ~FadeMaterial() = default;
  virtual void setFloat(std::string_view name, float value) = 0;
  virtual void setColor(std::string_view name, const engine::Color& value) = 0;
};

// The camera's vortex image effect: only its twist angle is faded.
class VortexEffect {
 public:
  virtual ~VortexEffect() = default;
  virtual void setAngle(float degrees) = 0;
};
