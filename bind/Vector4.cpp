/*
 * Publishes the 4-component vector to scripts as Engine.Vector4, with glm doing the geometry and
 * valueText the printing. All four components are treated alike, so w is no special homogeneous
 * coordinate here.
 */
#include "bind/ValueText.h"
#include "engine/Values.h"
#include "script/Class.h"

namespace bind {

void publishVector4(script::Runtime& rt) {
  using engine::Vector4;
  using script::Op;
  // Since w counts like the others, (1, 2, 2, 4) has magnitude 5, the root of 1 + 4 + 4 + 16. The
  // length test in normalized also catches vectors so short that their squares underflow to 0;
  // they come back as zero. Div has no such test and follows float rules, so dividing by 0 gives
  // infinities or NaN.
  script::Class<Vector4>(rt, "Engine.Vector4", "A 4-component vector.")
      .constructor<>("The zero vector.")
      .constructor<float, float, float, float>(
          {"A vector of these components.", {"x", "y", "z", "w"}})
      .field("x", &Vector4::x, "First component.")
      .field("y", &Vector4::y, "Second component.")
      .field("z", &Vector4::z, "Third component.")
      .field("w", &Vector4::w, "Fourth component.")
      .property(
          "magnitude", [](Vector4& v) { return glm::length(v); }, "Length.")
      .property(
          "normalized",
          [](Vector4& v) { return glm::length(v) > 0 ? glm::normalize(v) : Vector4(0); },
          "The vector scaled to length 1 (zero stays zero).")
      .function("Distance", [](const Vector4& a, const Vector4& b) { return glm::distance(a, b); },
                {"Distance between two points.", {"a", "b"}})
      .function("Dot", [](const Vector4& a, const Vector4& b) { return glm::dot(a, b); },
                {"Dot product.", {"a", "b"}})
      .function("Lerp",
                [](const Vector4& a, const Vector4& b, float t) {
                  // t is limited before mixing, so 0.25 between 0 and 8 gives 2 in a component,
                  // and 3 gives 8.
                  return glm::mix(a, b, glm::clamp(t, 0.0f, 1.0f));
                },
                {"From a to b by t, t clamped to [0, 1].", {"a", "b", "t"}})
      .staticProperty(
          "zero", [] { return Vector4(0); }, "(0, 0, 0, 0).")
      .staticProperty(
          "one", [] { return Vector4(1); }, "(1, 1, 1, 1).")
      .op(Op::Add, [](const Vector4& a, const Vector4& b) { return a + b; })
      .op(Op::Sub, [](const Vector4& a, const Vector4& b) { return a - b; })
      .op(Op::Mul, [](const Vector4& a, float s) { return a * s; })
      .op(Op::Mul, [](float s, const Vector4& a) { return a * s; })
      .op(Op::Div, [](const Vector4& a, float s) { return a / s; })
      .op(Op::Unm, [](const Vector4& a) { return -a; })
      .op(Op::Eq, [](const Vector4& a, const Vector4& b) { return a == b; })
      .op(Op::ToString, [](const Vector4& a) {
        // Two decimals are for reading only: 0.001 prints as 0.00.
        return valueText("%.2f", {a.x, a.y, a.z, a.w});
      });
}

}  // namespace bind
