#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "ui/SpriteList.h"

// The variant sprites of one language.
class LocalizationSpriteMap : public engine::ComponentOf<LocalizationSpriteMap> {
 public:
  std::string lan = "en_us";
  SpriteList sprites;

  // The first non-empty sprite named exactly `name`, or null.
  std::shared_ptr<engine::Sprite> getSpriteByName(const std::string& name) const;

  static void registerType();
};
