#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "ui/MaterialTarget.h"

// Passes an angle to the "_Angle" float of its renderers' materials.
class IndicatorAngle : public engine::ComponentOf<IndicatorAngle> {
 public:
  std::vector<std::shared_ptr<MaterialTarget>> renders;
  float angle = 24;

  void setAngle(float value);

  static void registerType();
};
