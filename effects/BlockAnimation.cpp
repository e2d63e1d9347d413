/*
 * Slides an object from an offset start back to the place it had when start() ran, after a random
 * delay drawn from one generator that the instances share.
 */
#include "effects/BlockAnimation.h"

#include <algorithm>
#include <random>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace {

std::mt19937& generator() {
  static std::mt19937 g(12345u);
  return g;
}

}  // namespace

void BlockAnimation::seed(unsigned value) { generator().seed(value); }

void BlockAnimation::start() {
  end_ = transform()->position();
  transform()->setPosition(end_ + offsetPosition);
  start_ = transform()->position();
  currentTime_ = 0;
  animationTime_ = 0;
  const float lo = std::min(delayRange.x, delayRange.y);
  const float hi = std::max(delayRange.x, delayRange.y);
  // The distribution leaves out its upper end, so nextafter moves that end one step past hi; this
  // also keeps the range from being empty when both bounds are equal.
  _delay = std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1))(generator());
  _delay = std::min(_delay, hi);
  auto renderer = gameObject()->getComponent<engine::MeshRenderer>();
  renderer_ = renderer;
  if (renderer) {
    renderer->setEnabled(false);
    hideRender_ = true;
  }
}

void BlockAnimation::update() {
  const float dt = static_cast<float>(engine::Time::deltaTime());
  currentTime_ += dt;
  if (currentTime_ < _delay) return;
  if (hideRender_) {
    hideRender_ = false;
    if (auto renderer = renderer_.lock()) renderer->setEnabled(true);
  }
  if (done_ || animationTime_ > duration) return;
  const float k = duration > 0 ? std::clamp(animationTime_ / duration, 0.0f, 1.0f) : 1.0f;
  transform()->setPosition(start_ + (end_ - start_) * k);
  // The clock advances after the move, so the slide begins exactly at start_: with duration 1 and
  // frames of 0.25 s, k is 0, 0.25, 0.5, and the fourth frame ends at end_.
  animationTime_ += dt;
  if (animationTime_ >= duration) {
    transform()->setPosition(end_);
    done_ = true;
  }
}
