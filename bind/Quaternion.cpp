/*
 * Registers the rotation type with its components, conversions to and from Euler angles, and
 * operators. Scripts see the components as x, y, z, w, while the C++ constructor takes w first.
 */
#include "bind/ValueText.h"
#include "engine/Values.h"
#include "script/Class.h"

namespace bind {

void publishQuaternion(script::Runtime& rt) {
  using engine::Quaternion;
  using engine::Vector3;
  using script::Op;
  // The factory reorders its arguments for the constructor, so a script's (0, 0, 0, 1) becomes
  // Quaternion(1, 0, 0, 0), the identity. Mul is registered twice and chosen by the right operand:
  // a quaternion combines two rotations, a Vector3 is rotated.
  script::Class<Quaternion>(rt, "Engine.Quaternion", "A rotation.")
      .factory([](float x, float y, float z, float w) { return Quaternion(w, x, y, z); },
               {"A quaternion of these components.", {"x", "y", "z", "w"}})
      .field("x", &Quaternion::x, "Vector part, x.")
      .field("y", &Quaternion::y, "Vector part, y.")
      .field("z", &Quaternion::z, "Vector part, z.")
      .field("w", &Quaternion::w, "Scalar part.")
      .property(
          "eulerAngles", [](Quaternion& q) { return engine::rotation::eulerAngles(q); },
          "The rotation as Euler angles in degrees, each in [0, 360).")
      .function("Euler",
                [](float x, float y, float z) {
                  return engine::rotation::euler({x, y, z});
                },
                {"Rotation by Euler angles in degrees (z, then x, then y).", {"x", "y", "z"}})
      .function(
          "AngleAxis",
          [](float deg, const Vector3& axis) { return engine::rotation::angleAxis(deg, axis); },
          {"Rotation by degrees about an axis.", {"angle", "axis"}})
      .staticProperty(
          "identity", [] { return Quaternion(1, 0, 0, 0); }, "No rotation.")
      .op(Op::Mul, [](const Quaternion& a, const Quaternion& b) { return a * b; })
      .op(Op::Mul, [](const Quaternion& q, const Vector3& v) { return q * v; })
      .op(Op::Eq, [](const Quaternion& a, const Quaternion& b) { return a == b; })
      .op(Op::ToString, [](const Quaternion& q) {
        // Written in script order with w last, to five decimals, so 0.70710678 shows as 0.70711.
        return valueText("%.5f", {q.x, q.y, q.z, q.w});
      });
}

}  // namespace bind
