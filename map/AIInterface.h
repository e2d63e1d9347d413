#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace AI {

// A unit's identity for its behaviour tree's script nodes. The host reads idx and target_idx;
// scripts read and write the rest.
class AIInterface : public engine::ComponentOf<AIInterface> {
 public:
  std::int32_t idx = 0;
  std::int32_t target_idx = 0;
  float sight = 20.0f;
  std::int32_t conditionFrame = 0;
  std::int32_t TargetConditionFrame = 1;
  bool isCanCondition = false;
};

}  // namespace AI
