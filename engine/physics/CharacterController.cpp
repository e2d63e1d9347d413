#include "engine/physics/CharacterController.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::unique_ptr<btCollisionShape> CharacterController::makeShape(const Vector3& scale) const {
  const float across = std::max(std::abs(scale.x), std::abs(scale.z));
  const float r = std::abs(radius) * across;
  if (!(r > 0)) return nullptr;
  const float cylinder = std::max(0.0f, std::abs(height * scale.y) - 2 * r);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

std::vector<float> CharacterController::shapeKey() const { return {radius, height}; }

int CharacterController::move(const Vector3& motion) {
  flags_ = CollisionNone;
  if (!gameObject()) return flags_;
  Transform& t = gameObject()->transform();
  const Vector3 start = t.position();
  Vector3 at = start;
  const float r = std::max(std::abs(radius), 1e-4f);
  const float half = std::max(0.0f, std::abs(height) * 0.5f - r);
  const float skin = std::max(skinWidth, 0.0f);
  const float groundCos = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));

  // Its own capsule is out of the world while it sweeps, so that it does not meet itself.
  const bool listed = body() != nullptr;
  if (listed) PhysicsWorld::instance().remove(*this);
  Vector3 left = motion;
  for (int slide = 0; slide < kMaxSlides; ++slide) {
    const float distance = glm::length(left);
    if (!(distance >= std::max(minMoveDistance, 1e-6f)) || !std::isfinite(distance)) break;
    const Vector3 dir = left / distance;
    const Vector3 mid = at + center;
    RaycastHit hit;
    if (!Physics::capsuleCast(mid - Vector3(0, half, 0), mid + Vector3(0, half, 0), r, dir, hit,
                              distance + skin, collisionMask, QueryTriggerInteraction::Ignore)) {
      at += left;
      break;
    }
    const Vector3 n = hit.normal;
    // The gap is kept along the surface's normal, however slanted the approach.
    const float facing = std::max(-glm::dot(dir, n), 0.05f);
    const float travel = std::clamp(hit.distance - skin / facing, 0.0f, distance);
    at += dir * travel;
    if (n.y >= groundCos)
      flags_ |= CollisionBelow;
    else if (n.y <= -groundCos)
      flags_ |= CollisionAbove;
    else
      flags_ |= CollisionSides;
    // What is left of the motion slides along the surface met.
    left = dir * (distance - travel);
    left -= n * glm::dot(left, n);
  }
  t.setPosition(at);
  if (listed) PhysicsWorld::instance().add(*this);
  const double dt = Time::deltaTime();
  velocity_ = dt > 0 ? (at - start) / static_cast<float>(dt) : Vector3(0, 0, 0);
  return flags_;
}

bool CharacterController::simpleMove(const Vector3& speed) {
  const float dt = static_cast<float>(Time::deltaTime());
  // On the ground it still presses down a little, so that it keeps touching it.
  fallSpeed_ = isGrounded() ? -kGravity * dt : fallSpeed_ - kGravity * dt;
  move(Vector3(speed.x, fallSpeed_, speed.z) * dt);
  return isGrounded();
}

}  // namespace engine
