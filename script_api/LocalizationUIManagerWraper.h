#pragma once

#include <memory>

namespace engine {
class GameObject;
}

namespace Wraper {

// Lets scripts choose the language sprite table that localized images read.
class LocalizationUIManagerWraper {
 public:
  // Registers the object's LocalizationSpriteMap, if it has one; otherwise nothing changes.
  static void SetLocalizationSprite(const std::shared_ptr<engine::GameObject>& obj);
};

}  // namespace Wraper
