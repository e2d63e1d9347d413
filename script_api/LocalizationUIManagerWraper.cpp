/*
 * Hands the sprite table found on an object to the UI manager, whose current table stays when the
 * object, the table or the manager is missing.
 */
#include "script_api/LocalizationUIManagerWraper.h"

#include "engine/GameObject.h"
#include "ui/LocalizationSpriteMap.h"
#include "ui/LocalizationUIManager.h"

namespace Wraper {

void LocalizationUIManagerWraper::SetLocalizationSprite(
    const std::shared_ptr<engine::GameObject>& obj) {
  if (!obj) return;
  auto table = obj->getComponent<LocalizationSpriteMap>();
  if (!table) return;
  if (auto manager = LocalizationUIManager::Instance()) manager->spriteMap = table;
}

}  // namespace Wraper
