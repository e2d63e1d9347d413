#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Values.h"
#include "script/Value.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

// The physics queries in a form scripts find easy to use. Raycast fills one array of three
// slots, made once, and returns that same array each time it hits.
class RaycastWaper {
 public:
  using Result = std::shared_ptr<std::vector<script::Value>>;

  static const Result& returnValues();

  // A ray from position toward minus direction: [0] the hit object, [1] the normal, [2] the
  // point; null when nothing is hit.
  static Result Raycast(const engine::Vector3& position, const engine::Vector3& direction,
                        float distance, std::int32_t layermask);
  static std::shared_ptr<engine::GameObject> CapsuleCast(const engine::Vector3& point1,
                                                         const engine::Vector3& point2,
                                                         float radius,
                                                         const engine::Vector3& direction,
                                                         float maxDistance, std::int32_t layerMask);
  static std::shared_ptr<engine::GameObject> BoxCast(const engine::Vector3& center,
                                                     const engine::Vector3& halfExtents,
                                                     const engine::Vector3& direction,
                                                     const engine::Quaternion& orientation,
                                                     float maxDistance, std::int32_t layerMask);
  // The camera's ray through a pixel: the hit point, or startPos.
  static engine::Vector3 ScreenPointToRay(const engine::Camera& camera,
                                          const engine::Vector2& screenPosition,
                                          std::int32_t distance, std::int32_t layerMask,
                                          const engine::Vector3& startPos);
  static std::shared_ptr<engine::GameObject> ScreenPointToRayObj(
      const engine::Camera& camera, const engine::Vector2& screenPosition, std::int32_t distance,
      std::int32_t layerMask);
  // The hit normal, or (0, 0, 0).
  static engine::Vector3 ScreenPointToRayNormal(const engine::Camera& camera,
                                                const engine::Vector2& screenPosition,
                                                std::int32_t distance, std::int32_t layerMask);
};
