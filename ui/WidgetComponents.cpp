/*
 * Hands the UI widget types to the engine's component registry one after another, most through
 * their own static registerType(), and last installs the player behind WheelSound, which plays
 * nothing until it has one. The UI subsystem record names this function as its components step.
 */
#include "ui/WidgetComponents.h"

#include "engine/ComponentRegistry.h"
#include "ui/CostumeMap.h"
#include "ui/FlyItemInterface.h"
#include "ui/GrayScreen.h"
#include "ui/HoleMask.h"
#include "ui/ImageNum.h"
#include "ui/IndicatorAngle.h"
#include "ui/LocalizationImage.h"
#include "ui/LocalizationSpriteMap.h"
#include "ui/LocalizationUIManager.h"
#include "ui/ParabolaObj.h"
#include "ui/PolyganImage.h"
#include "ui/ScrollSnap.h"
#include "ui/SoundManagerWheelSound.h"
#include "ui/SpineWheel.h"
#include "ui/SpriteMap.h"
#include "ui/SpriteNum.h"
#include "ui/SpriteRendererSlot.h"
#include "ui/UIAdapter.h"

void registerWidgetComponents() {
  PolyganImage::registerType();
  HoleMask::registerType();
  SpriteMap::registerType();
  SpriteNum::registerType();
  ImageNum::registerType();
  Tarvic::CostumeMap::registerType();
  LocalizationSpriteMap::registerType();
  LocalizationImage::registerType();
  // Goes straight to the registry instead of through a registerType() of its own, as
  // SpriteRendererSlot does below.
  engine::ComponentRegistry::instance().add<LocalizationUIManager>();
  UIAdapter::registerType();
  SpineWheel::registerType();
  ScrollSnap::registerType();
  IndicatorAngle::registerType();
  GrayScreen::registerType();
  FlyItemInterface::registerType();
  ParabolaObj::registerType();
  engine::ComponentRegistry::instance().add<SpriteRendererSlot>();
  // The wheel's clicks go through the sound manager.
  installSoundManagerWheelSound();
}
