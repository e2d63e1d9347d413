/*
 * Looks up a language variant of the image's current sprite and swaps it in. An image without a
 * sprite, or a missing manager or table, leaves everything as it was.
 */
#include "ui/LocalizationImage.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "ui/LocalizationUIManager.h"

void LocalizationImage::start() {
  auto image = img.lock();
  if (!image && gameObject()) {
    image = gameObject()->getComponent<engine::Image>();
    img = image;
  }
  if (!image || !image->sprite()) return;
  auto manager = LocalizationUIManager::existing();
  auto table = manager ? manager->spriteMap.lock() : nullptr;
  if (!table) return;
  // Sprite "title" with language "en_us" looks for "title_en_us".
  if (auto variant = table->getSpriteByName(image->sprite()->name() + "_" + table->lan))
    image->setSprite(std::move(variant));
}

void LocalizationImage::registerType() {
  engine::ComponentRegistry::instance().add<LocalizationImage>().field("img",
                                                                       &LocalizationImage::img);
}
