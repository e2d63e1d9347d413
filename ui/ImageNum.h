#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "ui/SpriteList.h"

// A number drawn with one UI image per character, copies of a template image.
class ImageNum : public engine::ComponentOf<ImageNum> {
 public:
  SpriteList numSprites;
  std::weak_ptr<engine::Image> baseNumImage;
  std::string currentValue;
  std::vector<std::weak_ptr<engine::Image>> numImages;

  // Shows `text`; the same text again changes nothing. A text with a character no sprite
  // stands for is refused (an error line) before anything changes.
  void SetNum(const std::string& text);
  void SetNum(double number);
  // The height of the template image's rectangle.
  float nativeHeight() const;

  void awake() override;

  static void registerType();

 private:
  void keepTemplate();
};
