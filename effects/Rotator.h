#pragma once

#include "engine/Component.h"
#include "engine/Values.h"

namespace Orl {

// Turns its object about its own axes by direction x speed degrees per second, swinging back
// every reverseTime seconds when that is above 0.
class Rotator : public engine::ComponentOf<Rotator> {
 public:
  engine::Vector3 direction{0, 0, 1};
  float speed = 1;
  float reverseTime = 0;

  void update() override;

 private:
  float currentReverseTime_ = 0;
};

}  // namespace Orl
