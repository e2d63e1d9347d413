/*
 * Pairs a language code with its sprites and finds one by name, leaving the search to findSprite;
 * both fields are filled through registration.
 */
#include "ui/LocalizationSpriteMap.h"

#include "engine/ComponentRegistry.h"

std::shared_ptr<engine::Sprite> LocalizationSpriteMap::getSpriteByName(
    const std::string& name) const {
  return findSprite(sprites, name);
}

void LocalizationSpriteMap::registerType() {
  auto b = engine::ComponentRegistry::instance().add<LocalizationSpriteMap>();
  b.field("lan", &LocalizationSpriteMap::lan);
  addSpriteListField(b, "sprites", &LocalizationSpriteMap::sprites);
}
