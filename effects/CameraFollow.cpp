/*
 * Eases a camera toward a target's bounded position in lateUpdate(), after SetTarget() has placed
 * it there at once.
 */
#include "effects/CameraFollow.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"

namespace {

// lo below lo, else hi above hi: bounds given the wrong way round still give a fixed answer.
float clampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void CameraFollow::SetTarget(const std::shared_ptr<engine::Transform>& node,
                             const engine::Vector3& newOffset) {
  target = node;
  offset = newOffset;
  if (!node) return;
  const engine::Vector3 t = node->position();
  transform()->setPosition({clampTo(t.x + offset.x, leftX, rightX), t.y + offset.y,
                            clampTo(t.z + offset.z, lowerZ, upperZ)});
}

void CameraFollow::start() { camera = gameObject()->getComponent<engine::Camera>(); }

void CameraFollow::lateUpdate() {
  auto node = target.lock();
  if (!node) return;
  const engine::Vector3 t = node->position();
  // The target's height is left out here, so after a jump by SetTarget() the camera eases from the
  // target's height plus offset.y to offset.y alone.
  const engine::Vector3 desired{clampTo(t.x + offset.x, leftX, rightX), offset.y,
                                clampTo(t.z + offset.z, lowerZ, upperZ)};
  // Capped at 1 so that a long frame cannot overshoot: smoothing 5 gives 0.1 at 0.02 s, and 1
  // rather than 1.5 at 0.3 s.
  const float k = clampTo(smoothing * static_cast<float>(engine::Time::deltaTime()), 0, 1);
  const engine::Vector3 current = transform()->position();
  transform()->setPosition(current + (desired - current) * k);
}
