#pragma once

#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// What the world keeps per collider: its Bullet object and shape, and the transform and shape
// values they were last made from.
struct Collider::Body {
  Collider* owner = nullptr;
  btCollisionObject object;
  std::shared_ptr<btCollisionShape> shape;  // shared with colliders of the same shape
  std::vector<float> key;
  Vector3 scale{0, 0, 0};
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  std::size_t index = 0;  // in the world's list
  int layer = -1;
  bool trigger = false;
  bool inWorld = false;
  bool fresh = true;
  bool warned = false;  // its values are out of range and a warning said so
};

// How colliders are told apart in the broadphase, so that casts filter them without touching
// the components: the proxy's group is its layer's bit, its mask says solid or trigger.
constexpr int kSolidBit = 1;
constexpr int kTriggerBit = 2;
inline int layerGroup(int layer) {
  return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
}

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
  // Takes a collider whose values are unusable out of the world until they are usable again.
  void leaveOut(Collider::Body& body);
  void join();  // adds the bodies sync() readied
  // A shape equal to what `c` makes at `scale`: one already in use when there is one.
  std::shared_ptr<btCollisionShape> shapeFor(const Collider& c, const std::vector<float>& key,
                                             const Vector3& scale);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btCollisionWorld> world_;
  Collider::Body* newBody();
  void freeBody(Collider::Body* b);

  // Bodies live in chunks rather than one allocation each: neighbouring colliders' Bullet
  // objects stay close in memory, which casts through many of them notice.
  struct Slot {
    alignas(Collider::Body) std::byte raw[sizeof(Collider::Body)];
  };
  static constexpr std::size_t kChunk = 256;
  std::vector<std::unique_ptr<Slot[]>> chunks_;
  std::vector<Slot*> freeSlots_;
  std::vector<Collider::Body*> bodies_;
  // Equal primitives share one shape: fewer allocations, and casts through many equal boxes
  // stay in cache.
  std::map<std::pair<std::string_view, std::vector<float>>, std::weak_ptr<btCollisionShape>>
      shapes_;
  std::vector<Collider::Body*> joining_;
  long long syncedFrame_ = -1;
  bool changed_ = true;
};

inline btVector3 toBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion toBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace engine
