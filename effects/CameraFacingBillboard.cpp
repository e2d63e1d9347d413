#include "effects/CameraFacingBillboard.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"

namespace {

// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
engine::Quaternion lookRotation(const engine::Vector3& forward, const engine::Vector3& up) {
  const engine::Vector3 z = glm::normalize(forward);
  engine::Vector3 x = glm::cross(up, z);
  if (glm::dot(x, x) < 1e-12f) x = glm::cross(engine::Vector3(1, 0, 0), z);  // up along forward
  x = glm::normalize(x);
  const engine::Vector3 y = glm::cross(z, x);
  return glm::quat_cast(glm::mat3(x, y, z));
}

}  // namespace

void CameraFacingBillboard::start() {
  engine::Camera* main = engine::Camera::main();
  if (main)
    target = std::static_pointer_cast<engine::Transform>(main->transform()->shared_from_this());
}

void CameraFacingBillboard::update() {
  auto cam = target.lock();
  if (!cam) return;
  const engine::Quaternion r = cam->rotation();
  // Looking at (own position + camera rotation x back) is looking along the camera's back.
  transform()->setRotation(
      lookRotation(r * engine::Vector3(0, 0, -1), r * engine::Vector3(0, 1, 0)));
}
