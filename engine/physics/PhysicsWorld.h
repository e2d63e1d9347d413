#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// What the world keeps per collider: its Bullet object and shape, and the transform and shape
// values they were last made from.
struct Collider::Body {
  Collider* owner = nullptr;
  btCollisionObject object;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<float> key;
  Vector3 scale{0, 0, 0};
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  bool inWorld = false;
  bool fresh = true;
};

// The one Bullet collision world (no dynamics: only shapes and casts) and the colliders in it.
class PhysicsWorld {
 public:
  static PhysicsWorld& instance();

  void add(Collider& c);
  void remove(Collider& c);
  // Reads the transforms if this frame has not yet (or a collider came or went).
  void syncIfNeeded();
  void syncAll();
  btCollisionWorld& world() { return *world_; }

 private:
  PhysicsWorld();
  void sync(Collider::Body& body);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btCollisionWorld> world_;
  std::vector<std::unique_ptr<Collider::Body>> bodies_;
  long long syncedFrame_ = -1;
  bool changed_ = true;
};

inline btVector3 toBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion toBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace engine
