#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {

class Collider2D;

// A component told about 2D trigger contacts of its object: when one of its object's colliders
// and another one start overlapping (at least one of them a trigger), every frame they still do,
// and when they part (or one of them is switched off or destroyed).
class TriggerListener2D {
 public:
  virtual ~TriggerListener2D() = default;
  virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void onTriggerStay2D(Collider2D& /*other*/) {}
  virtual void onTriggerExit2D(Collider2D& /*other*/) {}
};

// A shape of the 2D world (the x-y plane of its object's transform, turned by its z angle).
class Collider2D : public Component {
 public:
  Collider2D() = default;
  ~Collider2D() override;

  bool isTrigger = false;
  Vector2 offset{0, 0};

  void onEnable() override;
  void onDisable() override;

  struct Body;
  Body* body() const { return body_; }
  // Half size of the box at the object's scale (all 2D shapes are boxes for now).
  virtual Vector2 halfExtents(const Vector2& scale) const = 0;

 protected:
  Collider2D(const Collider2D& other);

 private:
  friend class Physics2DWorld;
  Body* body_ = nullptr;
};

class BoxCollider2D : public ComponentOf<BoxCollider2D, Collider2D> {
 public:
  Vector2 size{1, 1};
  Vector2 halfExtents(const Vector2& scale) const override;
};

}  // namespace engine
