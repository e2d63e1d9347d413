#pragma once

#include <cstdint>
#include <memory>

#include "engine/Animator.h"
#include "pool_sound/RecyleObj.h"

// Restarts an animator in the state it started in.
class RecyleAnimator : public engine::ComponentOf<RecyleAnimator, RecyleObj> {
 public:
  std::weak_ptr<engine::Animator> animator;
  std::int32_t initAnimationNameHash = 0;

  void start() override;
  void Recyle() override;
  void Reuse() override;
};
