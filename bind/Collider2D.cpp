/*
 * Publishes the 2D shapes: a common base with the trigger flag and offset, and a box that adds its
 * size.
 */
#include "engine/physics/Collider2D.h"

#include "bind/ComponentClasses.h"
#include "script/Class.h"

namespace bind {

void publishCollider2D(script::Runtime& rt) {
  using engine::Collider2D;
  // Registered ahead of the box, which names it as its script parent and gets isTrigger and offset
  // from it.
  script::Class<Collider2D>(rt, "Engine.Collider2D", "A shape of the 2D world.")
      .base<engine::Component>()
      .field("isTrigger", &Collider2D::isTrigger, "Reports overlaps instead of blocking.")
      .field("offset", &Collider2D::offset, "Offset from the object's origin, local space.");

  using engine::BoxCollider2D;
  ComponentClasses::publish<BoxCollider2D, Collider2D>(rt, "Engine.BoxCollider2D", "A 2D box.")
      .field("size", &BoxCollider2D::size, "Size in local space.");
}

}  // namespace bind
