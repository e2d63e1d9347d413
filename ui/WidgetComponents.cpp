#include "ui/WidgetComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/CostumeMap.h"
#include "ui/HoleMask.h"
#include "ui/ImageNum.h"
#include "ui/LocalizationImage.h"
#include "ui/LocalizationSpriteMap.h"
#include "ui/LocalizationUIManager.h"
#include "ui/PolyganImage.h"
#include "ui/SpriteMap.h"

void registerWidgetComponents() {
  PolyganImage::registerType();
  HoleMask::registerType();
  SpriteMap::registerType();
  ImageNum::registerType();
  Tarvic::CostumeMap::registerType();
  LocalizationSpriteMap::registerType();
  LocalizationImage::registerType();
  engine::ComponentRegistry::instance().add<LocalizationUIManager>();
}
