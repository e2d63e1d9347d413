#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite, tinted, optionally flipped; ordered by sorting layer and order.
class SpriteRenderer : public ComponentOf<SpriteRenderer, Renderer> {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;
};

}  // namespace engine
