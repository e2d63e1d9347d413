#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "ui/SpriteList.h"

// A list of sprites; shows the one asked for by name on the UI image of its object.
class SpriteMap : public engine::ComponentOf<SpriteMap> {
 public:
  SpriteList Sprites;
  std::weak_ptr<engine::Image> _myImg;

  // Null name: clears the image's sprite (true). Otherwise true when a sprite of that name
  // was put on the image; false leaves the image as it was.
  bool SetSpriteByID(const std::optional<std::string>& name);
  std::shared_ptr<engine::Sprite> GetSpriteByName(const std::string& name) const;

  static void registerType();

 private:
  std::shared_ptr<engine::Image> image();
};
