/*
 * Looks up a sprite by name in the component's list and puts it on the object's image, which is
 * found on first use and cached.
 */
#include "ui/SpriteMap.h"

#include "engine/GameObject.h"

std::shared_ptr<engine::Image> SpriteMap::image() {
  auto img = _myImg.lock();
  // The cache is a weak pointer, so the lookup runs again once the image is gone.
  if (!img && gameObject()) {
    img = gameObject()->getComponent<engine::Image>();
    _myImg = img;
  }
  return img;
}

bool SpriteMap::SetSpriteByID(const std::optional<std::string>& name) {
  if (!name) {
    // Clearing counts as success even when the object has no image.
    if (auto img = image()) img->setSprite(nullptr);
    return true;
  }
  if (Sprites.empty()) return false;
  auto img = image();
  if (!img) return false;
  auto s = GetSpriteByName(*name);
  if (!s) return false;
  img->setSprite(std::move(s));
  return true;
}

std::shared_ptr<engine::Sprite> SpriteMap::GetSpriteByName(const std::string& name) const {
  return findSprite(Sprites, name);
}

void SpriteMap::registerType() {
  auto b = engine::ComponentRegistry::instance().add<SpriteMap>();
  addSpriteListField(b, "Sprites", &SpriteMap::Sprites);
}
