/*
 * Turns the object each frame and flips the turning direction on a timer.
 */
#include "effects/Rotator.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace Orl {

void Rotator::update() {
  const float dt = static_cast<float>(engine::Time::deltaTime());
  transform()->rotate(direction * speed * dt);
  if (reverseTime <= 0) return;
  currentReverseTime_ += dt;
  if (currentReverseTime_ > reverseTime) {
    currentReverseTime_ = 0;
    // Negating the whole vector makes the next swing run back along the same axis.
    direction = -direction;
  }
}

}  // namespace Orl
