#include "effects/CameraShake.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/Time.h"
#include "engine/Transform.h"

void CameraShake::awake() { state_ = seed != 0 ? static_cast<std::uint32_t>(seed) : 1u; }

void CameraShake::Shake(float duration, float amount) {
  if (!(duration > 0)) {
    Stop();
    return;
  }
  shakeDuration = duration;
  duration_ = duration;
  shakeAmount = amount;
}

void CameraShake::Stop() { shakeDuration = 0; }

float CameraShake::strength() const {
  if (shakeDuration <= 0) return 0;
  const float total = std::max(duration_, shakeDuration);
  return shakeAmount * std::min(1.0f, shakeDuration / total);
}

void CameraShake::update() {
  restore();  // left over when the camera stopped rendering between onPreCull and onPostRender
  if (shakeDuration <= 0) return;
  // A duration set directly (scene file, script) fades over its own length.
  if (duration_ < shakeDuration) duration_ = shakeDuration;
  shakeDuration -= static_cast<float>(engine::Time::deltaTime()) * decreaseFactor;
  if (shakeDuration <= 0) {
    shakeDuration = 0;
    duration_ = 0;
  }
}

float CameraShake::unit() {
  // xorshift32: small, fast and the same on every platform.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void CameraShake::onPreCull(engine::Camera& /*camera*/) {
  restore();
  const float s = strength();
  if (s == 0) return;
  engine::Vector3 p{0, 0, 0};
  // Rejection sampling of the unit ball; the bound keeps a frame's cost fixed.
  for (int tries = 0; tries < 8; ++tries) {
    p = {unit(), unit(), unit()};
    if (glm::dot(p, p) <= 1) break;
    p = glm::normalize(p);
  }
  applied_ = p * s;
  home_ = transform()->localPosition();
  shaken_ = home_ + applied_;
  transform()->setLocalPosition(shaken_);
}

void CameraShake::onPostRender(engine::Camera& /*camera*/) { restore(); }

void CameraShake::onDisable() { restore(); }

void CameraShake::restore() {
  if (applied_ == engine::Vector3(0, 0, 0)) return;
  // Back to exactly where it was, unless something moved the camera while it rendered.
  const engine::Vector3 now = transform()->localPosition();
  transform()->setLocalPosition(now == shaken_ ? home_ : now - applied_);
  applied_ = {0, 0, 0};
}
