#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace Wraper {

// Feeds a planar-shadow shader, every frame, on each renderer's own material: where the object
// is, the light's direction, the plane and the fade.
class ShadowInterface : public engine::ComponentOf<ShadowInterface> {
 public:
  std::vector<std::weak_ptr<engine::SkinnedMeshRenderer>> renders;
  std::weak_ptr<engine::Transform> light;
  engine::Vector3 lightDir{0.5f, -0.7071068f, 0.5f};
  engine::Vector4 shadowPlane{0, 1, 0, 0.1f};
  engine::Vector4 shadowFadeParams{0, 1.5f, 0.7f, 0};
  float shadowFalloff = 1.35f;

  void start() override;
  void update() override;
};

}  // namespace Wraper
