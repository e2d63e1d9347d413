#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot,
               float pixelsPerUnit, std::string name)
    : Object(name.empty() && texture ? texture->name() : std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100) {}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit,
                                       std::string name) {
  return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit, std::move(name));
}

}  // namespace engine
