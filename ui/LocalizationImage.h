#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/ui/Image.h"

// Replaces its image's sprite, once when it starts, by the registered language's variant
// named "<sprite>_<lan>".
class LocalizationImage : public engine::ComponentOf<LocalizationImage> {
 public:
  std::weak_ptr<engine::Image> img;

  void start() override;

  static void registerType();
};
