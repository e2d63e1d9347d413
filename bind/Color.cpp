/*
 * Publishes the colour value to scripts with its constructors, four component fields, equality and
 * a text form. The components are stored as given; the range of 0 to 1 is a convention that
 * nothing here enforces.
 */
#include "bind/ValueText.h"
#include "engine/Values.h"
#include "script/Class.h"

namespace bind {

void publishColor(script::Runtime& rt) {
  using engine::Color;
  using script::Op;
  script::Class<Color>(rt, "Engine.Color", "An RGBA colour, components 0 to 1.")
      .constructor<>("Opaque black.")
      .factory(
          [](float r, float g, float b) {
            // Three numbers leave out alpha, which becomes 1, so the colour is opaque.
            return Color{r, g, b, 1};
          },
          {"An opaque colour.", {"r", "g", "b"}})
      .factory(
          [](float r, float g, float b, float a) {
            // The argument count tells this form from the one above.
            return Color{r, g, b, a};
          },
          {"A colour with alpha.", {"r", "g", "b", "a"}})
      .field("r", &Color::r, "Red.")
      .field("g", &Color::g, "Green.")
      .field("b", &Color::b, "Blue.")
      .field("a", &Color::a, "Alpha (1: opaque).")
      .op(Op::Eq, [](const Color& x, const Color& y) { return x == y; })
      .op(Op::ToString, [](const Color& c) {
        // Three decimals are for reading only: 0.1234 and 0.1231 both print as 0.123, yet the
        // equality operator compares the stored values.
        return "RGBA" + valueText("%.3f", {c.r, c.g, c.b, c.a});
      });
}

}  // namespace bind
