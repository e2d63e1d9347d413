/*
 * Sprite lists are read by the engine's own list parser and searched front to back, the first
 * match winning.
 */
#include "ui/SpriteList.h"

bool readSpriteList(const nlohmann::json& j, const engine::ReferenceResolver& r, SpriteList& out) {
  return engine::Sprite::listFromField(j, r, out);
}

std::shared_ptr<engine::Sprite> findSprite(const SpriteList& sprites, const std::string& name) {
  for (const auto& s : sprites)
    if (s && s->name() == name) return s;
  return nullptr;
}
