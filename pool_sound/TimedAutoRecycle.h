#pragma once

#include "engine/Component.h"

namespace Orl {

// Switches its object off a fixed time of game time after each activation. It does not hand
// the object back to a pool.
class TimedAutoRecycle : public engine::ComponentOf<TimedAutoRecycle> {
 public:
  float TimeBeforeRecycle = 1.0f;

  void onEnable() override;

 private:
  engine::Routine recycleLater();
};

}  // namespace Orl
