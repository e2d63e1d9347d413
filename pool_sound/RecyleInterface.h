#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "pool_sound/RecyleObj.h"

// Drives the reset parts of a pooled object, in list order.
class RecyleInterface : public engine::ComponentOf<RecyleInterface> {
 public:
  std::vector<std::weak_ptr<RecyleObj>> recyleObjs;

  void Reuse();
  void Recyle();
};
