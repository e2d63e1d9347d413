/*
 * Registers the 3D ray and its 2D counterpart with the script runtime, both following the same
 * pattern. The origin is a plain field, while a written direction passes through the ray's
 * constructor, and text conversion goes through valueText.
 */
#include "engine/Ray.h"

#include "bind/ValueText.h"
#include "script/Class.h"

namespace bind {

// Half-lines in 3D and in the 2D plane.
void publishRay(script::Runtime& rt) {
  using engine::Ray;
  using engine::Vector3;
  // Assigning direction builds a new ray from the current origin and the given vector, then copies
  // it over the old one. The constructor does the normalising, so writing (0, 0, 5) reads back as
  // (0, 0, 1). A plain field would skip that, and the distance given to GetPoint would no longer
  // be a true length.
  script::Class<Ray>(rt, "Engine.Ray", "A half-line: an origin and a unit direction.")
      .constructor<>("From the origin along +z.")
      .constructor<Vector3, Vector3>(
          {"From `origin` along `direction` (made unit length).", {"origin", "direction"}})
      .field("origin", &Ray::origin, "Where it starts.")
      .property(
          "direction", [](Ray& r) { return r.direction; },
          [](Ray& r, Vector3 d) { r = Ray(r.origin, d); }, "Unit direction (set: normalised).")
      .method("GetPoint", &Ray::getPoint, {"origin + direction * distance.", {"distance"}})
      .op(script::Op::ToString, [](const Ray& r) {
        // Two decimals are for reading; the exact ray can't be rebuilt from this text.
        return "Origin: " + valueText("%.2f", {r.origin.x, r.origin.y, r.origin.z}) +
               ", Dir: " + valueText("%.2f", {r.direction.x, r.direction.y, r.direction.z});
      });

  using engine::Ray2D;
  using engine::Vector2;
  // The setter follows the same rule in the plane: writing (0, 3) leaves the origin alone and
  // stores (0, 1).
  script::Class<Ray2D>(rt, "Engine.Ray2D", "A half-line in the 2D plane.")
      .constructor<>("From the origin along +x.")
      .constructor<Vector2, Vector2>(
          {"From `origin` along `direction` (made unit length).", {"origin", "direction"}})
      .field("origin", &Ray2D::origin, "Where it starts.")
      .property(
          "direction", [](Ray2D& r) { return r.direction; },
          [](Ray2D& r, Vector2 d) { r = Ray2D(r.origin, d); }, "Unit direction (set: normalised).")
      .method("GetPoint", &Ray2D::getPoint, {"origin + direction * distance.", {"distance"}})
      .op(script::Op::ToString, [](const Ray2D& r) {
        return "Origin: " + valueText("%.2f", {r.origin.x, r.origin.y}) +
               ", Dir: " + valueText("%.2f", {r.direction.x, r.direction.y});
      });
}

}  // namespace bind
