#pragma once

#include <memory>

#include "engine/Component.h"
#include "ui/SpriteSlot.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

// The scene's sprite renderer as a slot of the sprite numbers: the sprite is the renderer's,
// and shown is the renderer being enabled. It sits beside the renderer on the same object and
// finds it there each time, so copies of the object carry a working slot.
class SpriteRendererSlot : public engine::ComponentOf<SpriteRendererSlot>, public SpriteSlot {
 public:
  void setSlotSprite(std::shared_ptr<engine::Sprite> sprite) override;
  std::shared_ptr<engine::Sprite> slotSprite() const override;
  void setShown(bool shown) override;
  bool shown() const override;

  // The object's slot: the one it has, else one added over its sprite renderer; null when it
  // has neither.
  static std::shared_ptr<SpriteSlot> of(engine::GameObject& go);

 private:
  std::shared_ptr<engine::SpriteRenderer> renderer() const;
};
