#pragma once

#include <memory>

#include "engine/Values.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

// Where a cast met a collider.
struct RaycastHit {
  std::shared_ptr<Collider> collider;
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;

  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace engine
