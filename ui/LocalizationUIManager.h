#pragma once

#include <memory>

#include "host/PersistentSingleton.h"
#include "ui/LocalizationSpriteMap.h"

// Holds the language sprite table that localized images read when they start.
class LocalizationUIManager : public Core::PersistentSingleton<LocalizationUIManager> {
 public:
  std::weak_ptr<LocalizationSpriteMap> spriteMap;
};
