#pragma once

#include <memory>

#include "engine/Component.h"

namespace engine {
class Transform;
}

// Turns its object each frame so that its forward axis points opposite to the main camera's,
// with the camera's up.
class CameraFacingBillboard : public engine::ComponentOf<CameraFacingBillboard> {
 public:
  std::weak_ptr<engine::Transform> target;

  void start() override;
  void update() override;
};
