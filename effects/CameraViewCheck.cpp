/*
 * Projects the eight corners of a world-aligned box into the main camera's viewport each frame and
 * keeps the verdict.
 */
#include "effects/CameraViewCheck.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"

void CameraViewCheck::start() {
  _target = std::static_pointer_cast<engine::Transform>(transform()->shared_from_this());
  engine::Camera* main = engine::Camera::main();
  _camera = main ? std::static_pointer_cast<engine::Camera>(main->shared_from_this())
                 : std::shared_ptr<engine::Camera>();
}

void CameraViewCheck::update() {
  auto node = _target.lock();
  auto cam = _camera.lock();
  // Without a target or camera the last answer stands.
  if (!node || !cam) return;
  const engine::Vector3 c = node->position();
  const engine::Vector3 half{_targetSize_width / 2, _targetSize_height / 2, _targetSize_depth / 2};
  bool onScreen = false;
  bool allBehind = true;
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick the signs of x, y and z: i = 5 gives +x, -y, +z.
    corners[i] = c + engine::Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                     (i & 4) ? half.z : -half.z);
    viewportCorners[i] = cam->worldToViewportPoint(corners[i]);
    const engine::Vector3& v = viewportCorners[i];
    if (v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) onScreen = true;
    if (v.z >= 0) allBehind = false;
  }
  // Points behind the camera can also project into the 0..1 square, so the screen test alone is
  // not enough.
  _gameObjectView = onScreen && !allBehind;
}
