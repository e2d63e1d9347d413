#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/physics/Collider.h"

namespace engine {

// Which sides of the capsule touched something during the last Move (bits).
enum CollisionFlags : int {
  CollisionNone = 0,
  CollisionSides = 1,
  CollisionAbove = 2,
  CollisionBelow = 4
};

// An upright capsule moved by its owner rather than by forces: Move sweeps it through the
// collision world and slides it along what it meets, so it stops at walls and stands on
// floors. Ray casts hit it like any collider on its object's layer.
class CharacterController : public ComponentOf<CharacterController, Collider> {
 public:
  static constexpr float kGravity = 9.81f;
  // Slides along surfaces at most this many times per Move.
  static constexpr int kMaxSlides = 4;

  float radius = 0.5f;
  float height = 2;
  // Gap kept between the capsule and what it touches.
  float skinWidth = 0.08f;
  // Steepest ground, in degrees, that counts as standing on something.
  float slopeLimit = 45;
  float stepOffset = 0.3f;
  // Moves shorter than this are not made.
  float minMoveDistance = 0.001f;
  // The layers it collides with.
  int collisionMask = ~(1 << 2);

  // Moves by `motion` (world units) as far as the world allows; the flags of what it met.
  int move(const Vector3& motion);
  // Moves at `speed` (per second, y ignored) over this frame, falling under gravity;
  // whether it stands on something afterwards.
  bool simpleMove(const Vector3& speed);

  bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
  int collisionFlags() const { return flags_; }
  // Speed of the last Move, from where it started and ended.
  Vector3 velocity() const { return velocity_; }

  std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const override;
  std::vector<float> shapeKey() const override;

 private:
  int flags_ = CollisionNone;
  Vector3 velocity_{0, 0, 0};
  float fallSpeed_ = 0;
};

}  // namespace engine
