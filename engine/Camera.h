#pragma once

#include "engine/Component.h"

namespace engine {

// A camera of the scene: what it is set to show. The camera and viewport work builds on it.
class Camera : public ComponentOf<Camera> {
 public:
  float fieldOfView = 60;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;
  int cullingMask = -1;
};

}  // namespace engine
