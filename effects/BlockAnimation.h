#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {
class MeshRenderer;
}

// Drops (or raises) its object into place: it starts offsetPosition away, hidden, shows after
// a random delay in delayRange and reaches its place duration seconds later.
class BlockAnimation : public engine::ComponentOf<BlockAnimation> {
 public:
  engine::Vector2 delayRange{0, 2};
  float duration = 1;
  engine::Vector3 offsetPosition{0, -2, 0};
  float _delay = 0.5f;

  void start() override;
  void update() override;

  // Seeds the delays of the components that start afterwards.
  static void seed(unsigned value);

 private:
  float currentTime_ = 0;
  float animationTime_ = 0;
  engine::Vector3 start_{0}, end_{0};
  std::weak_ptr<engine::MeshRenderer> renderer_;
  bool hideRender_ = false;
  bool done_ = false;
};
