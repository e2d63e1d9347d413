/*
 * Passes slot calls on to the SpriteRenderer of the same object, looked up at each call. Without
 * one, setting does nothing and reading gives null or false.
 */
#include "ui/SpriteRendererSlot.h"

#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"

std::shared_ptr<engine::SpriteRenderer> SpriteRendererSlot::renderer() const {
  return gameObject() ? gameObject()->getComponent<engine::SpriteRenderer>() : nullptr;
}

void SpriteRendererSlot::setSlotSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (auto r = renderer()) r->sprite = std::move(sprite);
}

std::shared_ptr<engine::Sprite> SpriteRendererSlot::slotSprite() const {
  auto r = renderer();
  return r ? r->sprite : nullptr;
}

void SpriteRendererSlot::setShown(bool shown) {
  if (auto r = renderer()) r->setEnabled(shown);
}

bool SpriteRendererSlot::shown() const {
  auto r = renderer();
  return r && r->enabled();
}

std::shared_ptr<SpriteSlot> SpriteRendererSlot::of(engine::GameObject& go) {
  // Looking for an existing slot first keeps repeated calls from adding a second one.
  if (auto slot = go.getComponent<SpriteSlot>()) return slot;
  if (!go.getComponent<engine::SpriteRenderer>()) return nullptr;
  return go.addComponent<SpriteRendererSlot>();
}
