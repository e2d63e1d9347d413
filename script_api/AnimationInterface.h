#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Values.h"
#include "script/FunctionRef.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace Wraper {

// Hands its animator's authored events to the scripts ("OnAnimationEvent_CsharpCall" with the
// event name and the object's instance id) and feeds the look-at of the IK pass.
class AnimationInterface : public engine::ComponentOf<AnimationInterface>,
                           public engine::AnimatorListener {
 public:
  static constexpr const char* kGlobal = "OnAnimationEvent_CsharpCall";

  std::weak_ptr<engine::Animator> animator;
  std::vector<std::weak_ptr<engine::SkinnedMeshRenderer>> renders;
  script::FunctionRef luaGlobalFun;
  bool useLookAt = false;
  engine::Vector3 lookAtPosition{0, 0, 0};
  engine::Vector4 lookAtWeight{1, 1, 1, 1};

  void start() override;
  void OnAnimationEvent(const std::string& eventName);

  void onAnimationEvent(const engine::AnimationEvent& event) override;
  void onAnimatorIK(int layerIndex) override;
};

}  // namespace Wraper
