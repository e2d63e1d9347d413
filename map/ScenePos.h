#pragma once

#include "engine/Component.h"
#include "engine/Values.h"

// A marker placed in a scene for tools and scripts; the host itself does not read it.
class ScenePos : public engine::ComponentOf<ScenePos> {
 public:
  engine::Color color{0, 0, 0, 0};
  float radius = 1;

  static void registerType();
};
