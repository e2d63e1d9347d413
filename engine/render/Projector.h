#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {

class Material;

// Casts its material onto the objects in its frustum (looking down its forward axis), except
// those on layers in ignoreLayers.
class Projector : public ComponentOf<Projector> {
 public:
  float nearClipPlane = 0.1f;
  float farClipPlane = 100;
  float fieldOfView = 60;
  float aspectRatio = 1;
  bool orthographic = false;
  float orthographicSize = 10;
  int ignoreLayers = 0;
  std::shared_ptr<Material> material;
};

}  // namespace engine
