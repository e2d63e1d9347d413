/*
 * Bridges animator callbacks to the script runtime: start() caches a global script function, and
 * authored clip events with a matching name are passed to it. The IK callback is independent of
 * scripts and reads the public look-at fields.
 */
#include "script_api/AnimationInterface.h"

#include "engine/GameObject.h"
#include "host/LuaEnvSingleton.h"
#include "script/Runtime.h"

namespace Wraper {

void AnimationInterface::start() {
  // Without a current runtime the reference stays unset, and OnAnimationEvent then drops its
  // events.
  if (script::Runtime* rt = LuaEnvSingleton::current()) luaGlobalFun = rt->globalFunction(kGlobal);
}

void AnimationInterface::OnAnimationEvent(const std::string& eventName) {
  if (!luaGlobalFun) return;
  luaGlobalFun.invoke(eventName, gameObject()->instanceId());
}

void AnimationInterface::onAnimationEvent(const engine::AnimationEvent& event) {
  // Clips name the method they call; this component answers to one of them.
  if (event.functionName == "OnAnimationEvent") OnAnimationEvent(event.stringParameter);
}

void AnimationInterface::onAnimatorIK(int /*layerIndex*/) {
  if (!useLookAt) return;
  auto a = animator.lock();
  if (!a) a = gameObject()->getComponent<engine::Animator>();
  if (!a) return;
  // With weights (0.2, 0.5, 0, 1) the call receives 1, 0.2, 0.5, 0, 1.
  a->setLookAtWeight(lookAtWeight.w, lookAtWeight.x, lookAtWeight.y, lookAtWeight.z,
                     lookAtWeight.w);
  a->setLookAtPosition(lookAtPosition);
}

}  // namespace Wraper
