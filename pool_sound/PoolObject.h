#pragma once

#include <string>

#include "engine/Component.h"

// Marks a pooled copy with the name of its pool.
class PoolObject : public engine::ComponentOf<PoolObject> {
 public:
  std::string poolName;
  bool isPooled = false;  // resting in its pool
};
