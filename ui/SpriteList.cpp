/*
 * Builds sprite lists from JSON, keeping each entry's index, and finds sprites by name with a
 * linear search.
 */
#include "ui/SpriteList.h"

bool readSpriteList(const nlohmann::json& j, SpriteList& out) {
  if (!j.is_array()) return false;
  SpriteList list(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& e = j[i];
    if (e.is_null()) continue;
    if (!e.is_object()) return false;
    auto s = engine::Sprite::fromJson("", e);
    if (!s) return false;
    list[i] = std::move(s);
  }
  // Reached only when every entry was accepted, so a failure leaves out as it was.
  out = std::move(list);
  return true;
}

std::shared_ptr<engine::Sprite> findSprite(const SpriteList& sprites, const std::string& name) {
  for (const auto& s : sprites)
    if (s && s->name() == name) return s;
  return nullptr;
}
