/*
 * Switches components on a game object by type name. The per-effect methods each hand a fixed name
 * to setEnable, which does the lookup and the switch. No state is kept here, so calls need no
 * particular order.
 */
#include "script_api/StandardEffectsWraper.h"

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace Wraper {

void StandardEffectsWraper::setEnable(const std::shared_ptr<engine::GameObject>& target,
                                      std::string_view type, bool enable) {
  // A null target makes the call do nothing, so the per-effect methods pass theirs on unchecked.
  if (!target) return;
  // The lookup's result is tested before use: when it yields nothing, the call ends and no
  // component is added.
  if (auto effect = target->getComponent(type)) effect->setEnabled(enable);
}

void StandardEffectsWraper::SetTonemappingColorGradingEnable(
    const std::shared_ptr<engine::GameObject>& target, bool enable) {
  setEnable(target, kTonemappingColorGrading, enable);
}

void StandardEffectsWraper::SetAntialiasingEnable(const std::shared_ptr<engine::GameObject>& target,
                                                  bool enable) {
  setEnable(target, kAntialiasing, enable);
}

void StandardEffectsWraper::SetVortexEnable(const std::shared_ptr<engine::GameObject>& target,
                                            bool enable) {
  setEnable(target, kVortex, enable);
}

void StandardEffectsWraper::SetSunShaftsEnable(const std::shared_ptr<engine::GameObject>& target,
                                               bool enable) {
  setEnable(target, kSunShafts, enable);
}

void StandardEffectsWraper::SetVignetteAndChromaticAberrationEnable(
    const std::shared_ptr<engine::GameObject>& target, bool enable) {
  setEnable(target, kVignetteAndChromaticAberration, enable);
}

void StandardEffectsWraper::SetMotionBlurEnable(const std::shared_ptr<engine::GameObject>& target,
                                                bool enable) {
  setEnable(target, kMotionBlur, enable);
}

}  // namespace Wraper
