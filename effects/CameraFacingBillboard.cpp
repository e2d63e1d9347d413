#include "effects/CameraFacingBillboard.h"

#include "effects/LookRotation.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"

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
