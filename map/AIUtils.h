#pragma once

#include <cstdint>

#include "engine/behaviour/Task.h"

namespace AI {

class AIUtils {
 public:
  // The task state with that number (0 to 3), Failure for any other.
  static engine::TaskStatus getTaskStatusById(std::int32_t id) {
    return id >= 0 && id <= 3 ? static_cast<engine::TaskStatus>(id) : engine::TaskStatus::Failure;
  }
};

}  // namespace AI
