#pragma once

#include <limits>
#include <vector>

#include "engine/Ray.h"
#include "engine/Values.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Casts into the 3D collision world. Every cast considers the colliders on layers whose bit is
// set in `layerMask`, and reports the nearest hit (the *All forms: one hit per collider, nearest
// first). A zero direction, a negative or NaN distance, or an origin or size that is not finite
// hit nothing; distances are capped at kMaxDistance.
class Physics {
 public:
  static constexpr float kMaxDistance = 1e6f;
  // A collider whose bounds reach further than this from the origin on any axis, or whose
  // position, rotation, scale, centre or size is not a finite number, is left out of the world
  // (with one warning) until its values are back in range.
  static constexpr float kWorldLimit = 1e7f;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Every layer but 2 ("Ignore Raycast").
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);
  static constexpr int kAllLayers = -1;

  // Whether casts hit triggers when they do not say (true by default).
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool on);

  static bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
  }
  static std::vector<RaycastHit> raycastAll(
      const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
      int layerMask = kDefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // A capsule with sphere centres point1 and point2 swept along `direction`.
  static bool capsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                          int layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool sphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance = kInfinity,
                         int layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return capsuleCast(origin, origin, radius, direction, hit, maxDistance, layerMask, triggers);
  }
  static bool boxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      RaycastHit& hit, const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Reads every collider's transform now (casts do it on their own once per frame).
  static void syncTransforms();
};

}  // namespace engine
