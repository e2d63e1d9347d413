/*
 * Runs physics queries and reduces a hit to what a script asks for: the object, the point, the
 * normal or all three. The three screen queries share screenCast, which turns a pixel into a
 * camera ray, and objectOf turns a hit into an owning pointer. Raycast alone writes to shared
 * state, the static array from returnValues, so its result lasts only until the next hit
 * overwrites it.
 */
#include "script_api/RaycastWaper.h"

#include "engine/GameObject.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "script/Stack.h"

namespace {

// A hit may carry no object, and then the result is null, so null from an object query means
// either a miss or a hit without an object.
std::shared_ptr<engine::GameObject> objectOf(const engine::RaycastHit& hit) {
  engine::GameObject* go = hit.gameObject();
  return go ? go->shared() : nullptr;
}

// The callers read hit only after true; on a miss they use their own fallback instead.
bool screenCast(const engine::Camera& camera, const engine::Vector2& screen, std::int32_t distance,
                std::int32_t layerMask, engine::RaycastHit& hit) {
  const engine::Ray ray = camera.screenPointToRay({screen.x, screen.y, 0});
  return engine::Physics::raycast(ray, hit, static_cast<float>(distance), layerMask);
}

}  // namespace

const RaycastWaper::Result& RaycastWaper::returnValues() {
  // Made on first use and never replaced, so a holder of this pointer keeps seeing the same slots
  // while their contents change.
  static const Result values = std::make_shared<std::vector<script::Value>>(3);
  return values;
}

RaycastWaper::Result RaycastWaper::Raycast(const engine::Vector3& position,
                                           const engine::Vector3& direction, float distance,
                                           std::int32_t layermask) {
  engine::RaycastHit hit;
  // The ray runs against direction: with (0, 1, 0) it is cast along (0, -1, 0). Returning before
  // the slots are touched leaves the previous hit in the array.
  if (!engine::Physics::raycast(position, -direction, hit, distance, layermask)) return nullptr;
  auto& slots = *returnValues();
  // The object goes in as a weak pointer, so the long-lived array does not keep a hit object alive
  // between calls.
  slots[0] = script::Value::object(std::weak_ptr<engine::GameObject>(objectOf(hit)));
  slots[1] = script::Value::object(hit.normal);
  slots[2] = script::Value::object(hit.point);
  return returnValues();
}

std::shared_ptr<engine::GameObject> RaycastWaper::CapsuleCast(
    const engine::Vector3& point1, const engine::Vector3& point2, float radius,
    const engine::Vector3& direction, float maxDistance, std::int32_t layerMask) {
  engine::RaycastHit hit;
  if (!engine::Physics::capsuleCast(point1, point2, radius, direction, hit, maxDistance, layerMask))
    return nullptr;
  return objectOf(hit);
}

std::shared_ptr<engine::GameObject> RaycastWaper::BoxCast(const engine::Vector3& center,
                                                          const engine::Vector3& halfExtents,
                                                          const engine::Vector3& direction,
                                                          const engine::Quaternion& orientation,
                                                          float maxDistance,
                                                          std::int32_t layerMask) {
  engine::RaycastHit hit;
  if (!engine::Physics::boxCast(center, halfExtents, direction, hit, orientation, maxDistance,
                                layerMask))
    return nullptr;
  return objectOf(hit);
}

engine::Vector3 RaycastWaper::ScreenPointToRay(const engine::Camera& camera,
                                               const engine::Vector2& screenPosition,
                                               std::int32_t distance, std::int32_t layerMask,
                                               const engine::Vector3& startPos) {
  engine::RaycastHit hit;
  return screenCast(camera, screenPosition, distance, layerMask, hit) ? hit.point : startPos;
}

std::shared_ptr<engine::GameObject> RaycastWaper::ScreenPointToRayObj(
    const engine::Camera& camera, const engine::Vector2& screenPosition, std::int32_t distance,
    std::int32_t layerMask) {
  engine::RaycastHit hit;
  return screenCast(camera, screenPosition, distance, layerMask, hit) ? objectOf(hit) : nullptr;
}

engine::Vector3 RaycastWaper::ScreenPointToRayNormal(const engine::Camera& camera,
                                                     const engine::Vector2& screenPosition,
                                                     std::int32_t distance,
                                                     std::int32_t layerMask) {
  engine::RaycastHit hit;
  return screenCast(camera, screenPosition, distance, layerMask, hit) ? hit.normal
                                                                      : engine::Vector3(0);
}
