#pragma once

#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// Tells each frame whether a box around its object is in the main camera's view: some corner on
// screen and not every corner behind the camera.
class CameraViewCheck : public engine::ComponentOf<CameraViewCheck> {
 public:
  std::weak_ptr<engine::Transform> _target;
  std::weak_ptr<engine::Camera> _camera;
  bool _gameObjectView = true;
  float _targetSize_width = 1, _targetSize_height = 1, _targetSize_depth = 1;
  std::array<engine::Vector3, 8> corners{};
  std::array<engine::Vector3, 8> viewportCorners{};

  bool gameObjectView() const { return _gameObjectView; }

  void start() override;
  void update() override;
};
