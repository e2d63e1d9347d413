#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Values.h"
#include "engine/camera/CameraListener.h"

// Shakes the camera on its object. The offset exists only while the camera renders: it is added
// to the object's local position before culling and taken off after rendering, so rigs that
// move the camera (follow, pan, zoom) never see it and do not drift. Each frame's offset is a
// point in the ball of radius shakeAmount x (time left / duration), drawn from a generator
// seeded with `seed`, so a run can be replayed.
class CameraShake : public engine::ComponentOf<CameraShake>, public engine::CameraListener {
 public:
  float shakeDuration = 0;  // seconds left
  float shakeAmount = 0.7f;
  float decreaseFactor = 1;  // seconds of shake used up per second
  std::int32_t seed = 1;

  // Starts (or restarts) a shake of that length and strength.
  void Shake(float duration, float amount);
  void Stop();
  bool isShaking() const { return shakeDuration > 0; }
  // The offset of the frame being rendered, or zero.
  const engine::Vector3& offset() const { return applied_; }
  // The strength now: shakeAmount scaled by the share of the shake left.
  float strength() const;

  void awake() override;
  void update() override;
  void onDisable() override;
  void onPreCull(engine::Camera& camera) override;
  void onPostRender(engine::Camera& camera) override;

 private:
  float unit();  // uniform in [-1, 1)
  void restore();
  float duration_ = 0;
  std::uint32_t state_ = 1;
  engine::Vector3 applied_{0, 0, 0};
  engine::Vector3 home_{0, 0, 0};
  engine::Vector3 shaken_{0, 0, 0};
};
