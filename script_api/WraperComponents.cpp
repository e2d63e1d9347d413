#include "script_api/WraperComponents.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "script_api/AnimationInterface.h"
#include "script_api/AudioWaper.h"
#include "script_api/EffectInterface.h"
#include "script_api/EnableBrokenInterface.h"
#include "script_api/LanguageInterface.h"
#include "script_api/QualityManager.h"
#include "script_api/SelectableInterface.h"
#include "script_api/ShadowInterface.h"

void registerWraperComponents() {
  using namespace Wraper;
  auto& reg = engine::ComponentRegistry::instance();
  reg.add<AnimationInterface>()
      .field("animator", &AnimationInterface::animator)
      .field("renders", &AnimationInterface::renders)
      .field("useLookAt", &AnimationInterface::useLookAt)
      .field("lookAtPosition", &AnimationInterface::lookAtPosition)
      .field("lookAtWeight", &AnimationInterface::lookAtWeight);
  reg.add<AudioWaper>().field("source", &AudioWaper::source);
  reg.add<AudiosWaper>().field("source", &AudiosWaper::source);
  reg.add<EnableBrokenInterface>()
      .field("animator", &EnableBrokenInterface::animator)
      .field("BirthTrigger", &EnableBrokenInterface::BirthTrigger)
      .field("DeadTrigger", &EnableBrokenInterface::DeadTrigger)
      .field("Params", &EnableBrokenInterface::Params)
      .field("gridAnchors", &EnableBrokenInterface::gridAnchors);
  EffectInterface::registerType();
  LanguageInterface::registerType();
  LanguageSpriteMapInterface::registerType();
  reg.add<QualityManager>()
      .field("targetFrameRate", &QualityManager::targetFrameRate)
      .field("DesignWidth", &QualityManager::DesignWidth)
      .field("DesignHeight", &QualityManager::DesignHeight);
  reg.add<SelectableInterface>().setter<bool>(
      "deselectOnUp", [](SelectableInterface& s, bool on) { s.deselectOnUp = on; });
  reg.add<ShadowInterface>()
      .field("renders", &ShadowInterface::renders)
      .field("light", &ShadowInterface::light)
      .field("lightDir", &ShadowInterface::lightDir)
      .field("shadowPlane", &ShadowInterface::shadowPlane)
      .field("shadowFadeParams", &ShadowInterface::shadowFadeParams)
      .field("shadowFalloff", &ShadowInterface::shadowFalloff);
}
