#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "engine/Ray.h"
#include "engine/Values.h"

namespace engine {

class Collider2D;
class GameObject;

struct RaycastHit2D {
  std::shared_ptr<Collider2D> collider;  // null: no hit
  Vector2 point{0, 0};
  Vector2 normal{0, 0};
  float distance = 0;
  float fraction = 0;

  explicit operator bool() const { return collider != nullptr; }
  GameObject* gameObject() const;
};

// Queries of the 2D world. Colliders are read from their transforms at the first query of each
// frame and before the trigger contacts are worked out, after every frame's update.
class Physics2D {
 public:
  static constexpr float kMaxDistance = 1e6f;
  // A collider reaching further than this from the origin, or with a position, rotation, size
  // or offset that is not finite, is left out of queries (with one warning) until it is back.
  static constexpr float kWorldLimit = 1e7f;
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);

  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool on);

  // The nearest collider on the layers of `layerMask` along the ray, or an empty hit.
  static RaycastHit2D raycast(const Vector2& origin, const Vector2& direction,
                              float distance = std::numeric_limits<float>::infinity(),
                              int layerMask = kDefaultRaycastLayers);
  static std::vector<RaycastHit2D> raycastAll(
      const Vector2& origin, const Vector2& direction,
      float distance = std::numeric_limits<float>::infinity(),
      int layerMask = kDefaultRaycastLayers);
  // The first collider whose shape contains the point.
  static std::shared_ptr<Collider2D> overlapPoint(const Vector2& point,
                                                  int layerMask = kDefaultRaycastLayers);

  static void syncTransforms();
  // Works out the trigger contacts now and sends their events (the frame does this itself).
  static void updateTriggers();
};

}  // namespace engine
