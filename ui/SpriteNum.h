#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"
#include "ui/SpriteList.h"
#include "ui/SpriteSlot.h"

enum class SpriteNumAlignment : std::int32_t { Center = 0, Left = 1, Right = 2 };

// A number written with one sprite renderer per character, copies of a template renderer,
// `space` apart.
class SpriteNum : public engine::ComponentOf<SpriteNum> {
 public:
  SpriteList numSprites;
  std::weak_ptr<SpriteSlot> baseNumImage;
  SpriteNumAlignment alignmet = SpriteNumAlignment::Left;
  float space = 0.1f;
  engine::Vector3 offset{0, 0, 0};
  std::string currentValue;
  std::vector<std::weak_ptr<SpriteSlot>> numImages;

  // The same text again changes nothing; a character no sprite stands for is refused (an error
  // line) before anything changes.
  void SetNum(const std::string& text);
  void SetNum(double number);

  // The children's renderers, hidden, in order.
  void awake() override;

  static void registerType();
};
