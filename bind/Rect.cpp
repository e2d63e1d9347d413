/*
 * Publishes the rectangle to scripts as four directly writable floats.
 */
#include "engine/Values.h"
#include "script/Class.h"

namespace bind {

void publishRect(script::Runtime& rt) {
  using engine::Rect;
  script::Class<Rect>(rt, "Engine.Rect", "A rectangle: position and size.")
      .constructor<>("An empty rectangle at the origin.")
      .factory(
          [](float x, float y, float w, float h) {
            // Position comes first, then size: the arguments 1, 2, 3, 4 give a rectangle spanning
            // x from 1 to 4 and y from 2 to 6.
            return Rect{x, y, w, h};
          },
          {"A rectangle from its lower-left corner and size.", {"x", "y", "width", "height"}})
      .field("x", &Rect::x, "Left edge.")
      .field("y", &Rect::y, "Bottom edge.")
      .field("width", &Rect::width, "Width.")
      .field("height", &Rect::height, "Height.");
}

}  // namespace bind
