#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

PhysicsWorld& PhysicsWorld::instance() {
  // Never destroyed: colliders released during static destruction still reach it.
  static PhysicsWorld* w = new PhysicsWorld();
  return *w;
}

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      world_(
          std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get())) {
  // Objects are moved only by sync(), which updates their boxes itself.
  world_->setForceUpdateAllAabbs(false);
}

void PhysicsWorld::add(Collider& c) {
  if (c.body_) return;
  auto body = std::make_unique<Collider::Body>();
  body->owner = &c;
  body->object.setUserPointer(&c);
  body->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  c.body_ = body.get();
  bodies_.push_back(std::move(body));
  changed_ = true;
}

void PhysicsWorld::remove(Collider& c) {
  if (!c.body_) return;
  Collider::Body* b = c.body_;
  if (b->inWorld) world_->removeCollisionObject(&b->object);
  c.body_ = nullptr;
  // Swap-remove: the order of bodies does not matter.
  auto it = std::find_if(bodies_.begin(), bodies_.end(),
                         [b](const std::unique_ptr<Collider::Body>& p) { return p.get() == b; });
  if (it != bodies_.end()) {
    std::swap(*it, bodies_.back());
    bodies_.pop_back();
  }
  changed_ = true;
}

void PhysicsWorld::sync(Collider::Body& b) {
  const Transform* t = b.owner->transform();
  if (!t) return;
  const Vector3 position = t->position();
  const Quaternion rotation = t->rotation();
  const Vector3 scale = glm::abs(t->lossyScale());
  std::vector<float> key = b.owner->shapeKey();
  const bool reshape = b.fresh || scale != b.scale || key != b.key;
  const bool moved = reshape || position != b.position || rotation != b.rotation;
  if (!moved) return;
  if (reshape) {
    if (b.inWorld) world_->removeCollisionObject(&b.object);
    b.inWorld = false;
    b.shape = b.owner->makeShape(scale);
    b.key = std::move(key);
    b.scale = scale;
    b.fresh = false;
    if (b.shape) {
      b.object.setCollisionShape(b.shape.get());
      world_->addCollisionObject(&b.object, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter);
      b.inWorld = true;
    }
  }
  b.position = position;
  b.rotation = rotation;
  if (!b.inWorld) return;
  const Vector3 offset = rotation * (b.owner->center * t->lossyScale());
  b.object.setWorldTransform(btTransform(toBt(rotation), toBt(position + offset)));
  world_->updateSingleAabb(&b.object);
}

void PhysicsWorld::syncAll() {
  for (auto& b : bodies_) sync(*b);
  syncedFrame_ = Time::frameCount();
  changed_ = false;
}

void PhysicsWorld::syncIfNeeded() {
  if (changed_ || syncedFrame_ != Time::frameCount()) syncAll();
}

}  // namespace engine
