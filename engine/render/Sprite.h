#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Values.h"

namespace engine {

class Texture;

// A rectangle of a texture drawn as a 2D image: its pixel rect, pivot (0..1 of the rect) and
// pixels per world unit.
class Sprite : public Object {
 public:
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, const Rect& rect,
                                        const Vector2& pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, std::string name = {});

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const Vector2& pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // World size of the sprite drawn unscaled.
  Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

  Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot,
         float pixelsPerUnit, std::string name);

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace engine
