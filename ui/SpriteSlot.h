#pragma once

#include <memory>

#include "engine/render/Sprite.h"

// What a world-space sprite renderer offers the sprite numbers: a sprite to show and whether it
// is shown. The scene's sprite renderer implements it.
class SpriteSlot {
 public:
  virtual ~SpriteSlot() = default;
  virtual void setSlotSprite(std::shared_ptr<engine::Sprite> sprite) = 0;
  virtual std::shared_ptr<engine::Sprite> slotSprite() const = 0;
  virtual void setShown(bool shown) = 0;
  virtual bool shown() const = 0;
};
