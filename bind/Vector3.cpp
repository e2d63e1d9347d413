/*
 * Publishes the 3-component vector to scripts as Engine.Vector3, including a cross product and
 * named constants for the axes. The operations are stateless lambdas over glm, and the text form
 * comes from valueText.
 */
#include "bind/ValueText.h"
#include "engine/Values.h"
#include "script/Class.h"

namespace bind {

void publishVector3(script::Runtime& rt) {
  using engine::Vector3;
  using script::Op;
  // Two numbers go through a factory that fills in z, so Vector3(1, 2) becomes (1, 2, 0), while
  // three go straight to the constructor. With these axes, Cross(right, up) is (0, 0, 1), which is
  // forward; swapping the arguments flips the sign. The constants are built anew by their lambdas,
  // so no shared vector is handed out that a script could alter. Eq compares components exactly,
  // so results of rounding may differ though they print alike.
  script::Class<Vector3>(rt, "Engine.Vector3", "A 3-component vector (y up).")
      .constructor<>("The zero vector.")
      .factory([](float x, float y) { return Vector3(x, y, 0); },
               {"A vector with z = 0.", {"x", "y"}})
      .constructor<float, float, float>({"A vector of these components.", {"x", "y", "z"}})
      .field("x", &Vector3::x, "First component.")
      .field("y", &Vector3::y, "Second component (up).")
      .field("z", &Vector3::z, "Third component (forward).")
      .property(
          "magnitude", [](Vector3& v) { return glm::length(v); }, "Length.")
      .property(
          "normalized",
          [](Vector3& v) { return glm::length(v) > 0 ? glm::normalize(v) : Vector3(0); },
          "The vector scaled to length 1 (zero stays zero).")
      .function("Distance", [](const Vector3& a, const Vector3& b) { return glm::distance(a, b); },
                {"Distance between two points.", {"a", "b"}})
      .function("Dot", [](const Vector3& a, const Vector3& b) { return glm::dot(a, b); },
                {"Dot product.", {"a", "b"}})
      .function("Cross", [](const Vector3& a, const Vector3& b) { return glm::cross(a, b); },
                {"Cross product (left-handed).", {"a", "b"}})
      .function("Lerp",
                [](const Vector3& a, const Vector3& b, float t) {
                  // The clamp keeps the result on the segment between the points: t = -0.5 gives a
                  // and t = 2 gives b, where plain mix would run past them.
                  return glm::mix(a, b, glm::clamp(t, 0.0f, 1.0f));
                },
                {"From a to b by t, t clamped to [0, 1].", {"a", "b", "t"}})
      .staticProperty(
          "zero", [] { return Vector3(0, 0, 0); }, "(0, 0, 0).")
      .staticProperty(
          "one", [] { return Vector3(1, 1, 1); }, "(1, 1, 1).")
      .staticProperty(
          "up", [] { return Vector3(0, 1, 0); }, "(0, 1, 0).")
      .staticProperty(
          "forward", [] { return Vector3(0, 0, 1); }, "(0, 0, 1).")
      .staticProperty(
          "right", [] { return Vector3(1, 0, 0); }, "(1, 0, 0).")
      .op(Op::Add, [](const Vector3& a, const Vector3& b) { return a + b; })
      .op(Op::Sub, [](const Vector3& a, const Vector3& b) { return a - b; })
      .op(Op::Mul, [](const Vector3& a, float s) { return a * s; })
      .op(Op::Mul, [](float s, const Vector3& a) { return a * s; })
      .op(Op::Div, [](const Vector3& a, float s) { return a / s; })
      .op(Op::Unm, [](const Vector3& a) { return -a; })
      .op(Op::Eq, [](const Vector3& a, const Vector3& b) { return a == b; })
      .op(Op::ToString, [](const Vector3& a) {
        return valueText("%.2f", {a.x, a.y, a.z});
      });
}

}  // namespace bind
