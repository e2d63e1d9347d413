#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/render/Sprite.h"

using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

// Reads a list of sprites from a scene file: [{"$asset": "digits/0"}, {"name": "a", "width":
// 32, ...}, null, ...]; null entries stay empty.
bool readSpriteList(const nlohmann::json& j, const engine::ReferenceResolver& r, SpriteList& out);

// The first non-empty sprite called `name`, or null.
std::shared_ptr<engine::Sprite> findSprite(const SpriteList& sprites, const std::string& name);

// A scene field holding a sprite list.
template <class T>
void addSpriteListField(engine::ComponentTypeBuilder<T>& b, const std::string& name,
                        SpriteList T::*member) {
  b.custom(
      name,
      [member](engine::Component& c, const nlohmann::json& j, const engine::ReferenceResolver& r) {
        return readSpriteList(j, r, static_cast<T&>(c).*member);
      },
      "[{\"$asset\": NAME} | {\"width\": ..., \"height\": ..., \"image\": ...} | null, ...]");
}
