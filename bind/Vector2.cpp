/*
 * Publishes the 2-component vector to scripts as Engine.Vector2, with its fields, derived
 * properties, static functions and operators. The arithmetic is done by glm and the vector's own
 * operators, and the text form comes from valueText.
 */
#include "bind/ValueText.h"
#include "engine/Values.h"
#include "script/Class.h"

namespace bind {

void publishVector2(script::Runtime& rt) {
  using engine::Vector2;
  using script::Op;
  // The test on the length keeps normalized from dividing by zero: (3, 4) has length 5 and gives
  // (0.6, 0.8), while (0, 0) is returned as zero instead of NaN. Mul is registered for both
  // operand orders so that v * 2 and 2 * v both work.
  script::Class<Vector2>(rt, "Engine.Vector2", "A 2-component vector.")
      .constructor<>("The zero vector.")
      .constructor<float, float>({"A vector of these components.", {"x", "y"}})
      .field("x", &Vector2::x, "First component.")
      .field("y", &Vector2::y, "Second component.")
      .property(
          "magnitude", [](Vector2& v) { return glm::length(v); }, "Length.")
      .property(
          "normalized",
          [](Vector2& v) { return glm::length(v) > 0 ? glm::normalize(v) : Vector2(0); },
          "The vector scaled to length 1 (zero stays zero).")
      .function("Distance", [](const Vector2& a, const Vector2& b) { return glm::distance(a, b); },
                {"Distance between two points.", {"a", "b"}})
      .function("Dot", [](const Vector2& a, const Vector2& b) { return glm::dot(a, b); },
                {"Dot product.", {"a", "b"}})
      .function("Lerp",
                [](const Vector2& a, const Vector2& b, float t) {
                  // Without the clamp, mix would extrapolate: from (0, 0) to (10, 20), t = 1.5
                  // gives (10, 20), not (15, 30).
                  return glm::mix(a, b, glm::clamp(t, 0.0f, 1.0f));
                },
                {"From a to b by t, t clamped to [0, 1].", {"a", "b", "t"}})
      .op(Op::Add, [](const Vector2& a, const Vector2& b) { return a + b; })
      .op(Op::Sub, [](const Vector2& a, const Vector2& b) { return a - b; })
      .op(Op::Mul, [](const Vector2& a, float s) { return a * s; })
      .op(Op::Mul, [](float s, const Vector2& a) { return a * s; })
      .op(Op::Div, [](const Vector2& a, float s) { return a / s; })
      .op(Op::Unm, [](const Vector2& a) { return -a; })
      .op(Op::Eq, [](const Vector2& a, const Vector2& b) { return a == b; })
      .op(Op::ToString, [](const Vector2& a) {
        return valueText("%.2f", {a.x, a.y});
      });
}

}  // namespace bind
