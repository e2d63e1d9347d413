/*
 * Lets scripts cut sprites from textures and read their geometry. Properties have no setters, so a
 * script that wants another rectangle or pivot creates a new sprite.
 */
#include "engine/render/Sprite.h"

#include <memory>
#include <optional>

#include "engine/Bounds.h"
#include "engine/render/Texture.h"
#include "script/Class.h"

namespace bind {

void publishSprite(script::Runtime& rt) {
  using engine::Sprite;
  using engine::Vector2;
  script::Class<Sprite>(rt, "Engine.Sprite", "A rectangle of a texture drawn as a 2D image.")
      .base<engine::Object>()
      .function("Create",
                [](std::shared_ptr<engine::Texture> texture, engine::Rect rect,
                   std::optional<Vector2> pivot, std::optional<float> pixelsPerUnit) {
                  // A nil pivot means the centre, and a nil scale means 100 pixels per world unit,
                  // which makes a rectangle 200 pixels wide 2 units wide.
                  return Sprite::create(std::move(texture), rect,
                                        pivot.value_or(Vector2(0.5f, 0.5f)),
                                        pixelsPerUnit.value_or(100));
                },
                {"A sprite cut from the texture; pivot 0..1 of the rect.",
                 {"texture", "rect", "pivot", "pixelsPerUnit"}})
      .property(
          "texture", [](Sprite& s) { return s.texture(); }, "The texture, once loaded.")
      .property(
          "rect", [](Sprite& s) { return s.rect(); }, "Its pixels in the texture.")
      .property(
          "pivot", [](Sprite& s) { return s.pivot(); }, "Its origin, 0..1 of the rect.")
      .property(
          "pixelsPerUnit", [](Sprite& s) { return s.pixelsPerUnit(); }, "Pixels per world unit.")
      .property(
          "border", [](Sprite& s) { return s.border(); },
          "Slice borders: left, bottom, right, top.")
      .property(
          "textureName", [](Sprite& s) { return s.textureName(); },
          "The atlas or texture it is cut from.")
      .property(
          "bounds",
          [](Sprite& s) {
            const Vector2 size = s.size();
            // The pivot is the local origin, so the box shifts by the pivot's distance from the
            // middle. With size (2, 4), a pivot of (0, 0) puts the centre at (1, 2), and (0.5,
            // 0.5) puts it at (0, 0). The depth is zero because a sprite is flat.
            const Vector2 centre = (Vector2(0.5f, 0.5f) - s.pivot()) * size;
            return engine::Bounds({centre.x, centre.y, 0}, {size.x, size.y, 0});
          },
          "The box it covers drawn unscaled, around its pivot.");
}

}  // namespace bind
