/*
 * Publishes the box type to scripts as a value with constructors, corner and size properties,
 * tests and growth methods. The state is the centre and the half size; size, min and max are views
 * computed from these two, and their setters write back into them. A change through one property
 * therefore shows in the others.
 */
#include "engine/Bounds.h"

#include "bind/ValueText.h"
#include "script/Class.h"

namespace bind {

void publishBounds(script::Runtime& rt) {
  using engine::Bounds;
  using engine::Vector3;
  // Setting size halves it and leaves the centre alone: a size of 4 stores extents of 2. Setting
  // min or max passes the current opposite corner along, so that corner stays and the centre
  // moves. Expand adds half the amount to each half size, so Expand(1) makes the box 1 wider in
  // total. Encapsulate is registered twice under one name, for a point and for a box.
  script::Class<Bounds>(rt, "Engine.Bounds", "An axis-aligned box: centre and half size.")
      .constructor<>("An empty box at the origin.")
      .constructor<Vector3, Vector3>({"A box of `size` around `center`.", {"center", "size"}})
      .field("center", &Bounds::center, "The middle of the box.")
      .field("extents", &Bounds::extents, "Half the size.")
      .property(
          "size", [](Bounds& b) { return b.size(); },
          [](Bounds& b, Vector3 s) { b.extents = s * 0.5f; }, "Whole size.")
      .property(
          "min", [](Bounds& b) { return b.min(); },
          [](Bounds& b, Vector3 lo) { b.setMinMax(lo, b.max()); }, "Lowest corner.")
      .property(
          "max", [](Bounds& b) { return b.max(); },
          [](Bounds& b, Vector3 hi) { b.setMinMax(b.min(), hi); }, "Highest corner.")
      .method("SetMinMax", &Bounds::setMinMax, {"The box between two corners.", {"min", "max"}})
      .method("Contains", &Bounds::contains, {"The point lies in the box or on it.", {"point"}})
      .method("Intersects", &Bounds::intersects, {"The two boxes overlap or touch.", {"bounds"}})
      .method("Encapsulate", [](Bounds& b, const Vector3& p) { b.encapsulate(p); },
              {"Grows the box to take in the point.", {"point"}})
      .method("Encapsulate", [](Bounds& b, const Bounds& o) { b.encapsulate(o); },
              {"Grows the box to take in another box.", {"bounds"}})
      .method("Expand", [](Bounds& b, float amount) { b.extents += Vector3(amount * 0.5f); },
              {"Grows the size by `amount` on every axis.", {"amount"}})
      .op(script::Op::Eq, [](const Bounds& a, const Bounds& b) { return a == b; })
      .op(script::Op::ToString, [](const Bounds& b) {
        // Prints the stored half size, not the whole size, with two decimals.
        return "Center: " + valueText("%.2f", {b.center.x, b.center.y, b.center.z}) +
               ", Extents: " + valueText("%.2f", {b.extents.x, b.extents.y, b.extents.z});
      });
}

}  // namespace bind
