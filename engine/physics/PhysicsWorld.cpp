#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <new>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"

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
  Collider::Body* body = newBody();
  body->owner = &c;
  body->object.setUserPointer(&c);
  body->object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  c.body_ = body;
  body->index = bodies_.size();
  bodies_.push_back(body);
  changed_ = true;
}

void PhysicsWorld::remove(Collider& c) {
  if (!c.body_) return;
  Collider::Body* b = c.body_;
  if (b->inWorld) world_->removeCollisionObject(&b->object);
  c.body_ = nullptr;
  std::erase(joining_, b);
  // Swap-remove: the order of bodies does not matter.
  const std::size_t i = b->index;
  std::swap(bodies_[i], bodies_.back());
  bodies_[i]->index = i;
  bodies_.pop_back();
  freeBody(b);
  changed_ = true;
}

Collider::Body* PhysicsWorld::newBody() {
  if (freeSlots_.empty()) {
    chunks_.push_back(std::make_unique<Slot[]>(kChunk));
    Slot* chunk = chunks_.back().get();
    for (std::size_t i = kChunk; i-- > 0;) freeSlots_.push_back(chunk + i);  // lowest first out
  }
  Slot* slot = freeSlots_.back();
  freeSlots_.pop_back();
  return new (slot->raw) Collider::Body();
}

void PhysicsWorld::freeBody(Collider::Body* b) {
  b->~Body();
  freeSlots_.push_back(reinterpret_cast<Slot*>(b));
}

namespace {

bool finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
         q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 0;
}
// Not NaN and within the limit, so that the broadphase's box arithmetic stays finite.
bool inRange(const btVector3& v) {
  const btScalar limit = Physics::kWorldLimit;
  return std::abs(v.x()) <= limit && std::abs(v.y()) <= limit && std::abs(v.z()) <= limit;
}

}  // namespace

void PhysicsWorld::leaveOut(Collider::Body& b) {
  if (b.inWorld) world_->removeCollisionObject(&b.object);
  b.inWorld = false;
  b.shape.reset();
  b.fresh = true;  // made again from scratch once its values are usable
  if (b.warned) return;
  b.warned = true;
  const GameObject* go = b.owner->gameObject();
  Log::warning(std::string(b.owner->typeName()) + " on " + (go ? go->name() : std::string("?")) +
               " is left out of the physics world: its position, rotation or size is not finite "
               "or reaches beyond " +
               std::to_string(static_cast<long long>(Physics::kWorldLimit)));
}

void PhysicsWorld::sync(Collider::Body& b) {
  const Transform* t = b.owner->transform();
  if (!t) return;
  const Vector3 position = t->position();
  const Quaternion rotation = t->rotation();
  const Vector3 lossy = t->lossyScale();
  const Vector3 scale = glm::abs(lossy);
  const int layer = b.owner->gameObject() ? b.owner->gameObject()->layer() : -1;
  const bool trigger = b.owner->isTrigger;
  if (layer != b.layer || trigger != b.trigger) {
    b.layer = layer;
    b.trigger = trigger;
    if (btBroadphaseProxy* proxy = b.object.getBroadphaseHandle()) {
      proxy->m_collisionFilterGroup = layerGroup(layer);
      proxy->m_collisionFilterMask = trigger ? kTriggerBit : kSolidBit;
    }
  }
  // NaN compares unequal to itself, so an unusable collider is looked at again every sync.
  std::vector<float> key = b.owner->shapeKey();
  const bool reshape = b.fresh || scale != b.scale || key != b.key;
  const bool moved = reshape || position != b.position || rotation != b.rotation;
  if (!moved) return;
  // Checked before anything is made of them: NaN keys would also break the shape map's order.
  if (!finite(position) || !finite(rotation) || !finite(scale) || !b.owner->hasFiniteValues())
    return leaveOut(b);
  if (reshape) {
    if (b.inWorld) world_->removeCollisionObject(&b.object);
    b.inWorld = false;
    b.shape = shapeFor(*b.owner, key, scale);
    b.key = std::move(key);
    b.scale = scale;
    b.fresh = false;
  }
  b.position = position;
  b.rotation = rotation;
  if (!b.shape) return;
  const Vector3 offset = rotation * (b.owner->center * lossy);
  const btTransform xf(toBt(rotation), toBt(position + offset));
  btVector3 lo, hi;
  b.shape->getAabb(xf, lo, hi);
  if (!inRange(lo) || !inRange(hi)) return leaveOut(b);
  b.warned = false;
  b.object.setWorldTransform(xf);
  if (b.inWorld) {
    world_->updateSingleAabb(&b.object);
  } else {
    b.object.setCollisionShape(b.shape.get());
    joining_.push_back(&b);
  }
}

void PhysicsWorld::join() {
  // Added where they are, together: the broadphase tree is built from the real boxes, and its
  // nodes lie close in memory, which keeps casts through many colliders in cache.
  for (Collider::Body* b : joining_) {
    world_->addCollisionObject(&b->object, layerGroup(b->layer),
                               b->trigger ? kTriggerBit : kSolidBit);
    b->inWorld = true;
  }
  // Inserting leaf by leaf leaves a lopsided tree that casts wander through; after a batch as
  // big as a scene's load the tree is rebuilt top-down. Small batches (an object spawned now and
  // then) are not worth a rebuild.
  if (!joining_.empty() && (joining_.size() >= 256 || 4 * joining_.size() >= bodies_.size()))
    static_cast<btDbvtBroadphase*>(broadphase_.get())->optimize();
  joining_.clear();
}

std::shared_ptr<btCollisionShape> PhysicsWorld::shapeFor(const Collider& c,
                                                         const std::vector<float>& key,
                                                         const Vector3& scale) {
  if (!c.sharesShapes()) return c.makeShape(scale);
  std::vector<float> full = key;
  full.insert(full.end(), {scale.x, scale.y, scale.z});
  auto& slot = shapes_[{c.typeName(), std::move(full)}];
  if (auto shape = slot.lock()) return shape;
  std::shared_ptr<btCollisionShape> shape = c.makeShape(scale);
  slot = shape;
  // Forget slots whose shapes are gone, now and then, so the map stays as big as what is used.
  if (shapes_.size() > 2 * bodies_.size() + 64)
    std::erase_if(shapes_, [](const auto& e) { return e.second.expired(); });
  return shape;
}

void PhysicsWorld::syncAll() {
  for (Collider::Body* b : bodies_) sync(*b);
  join();
  syncedFrame_ = Time::frameCount();
  changed_ = false;
}

void PhysicsWorld::syncIfNeeded() {
  if (changed_ || syncedFrame_ != Time::frameCount()) syncAll();
}

}  // namespace engine
