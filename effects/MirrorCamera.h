#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/camera/CameraListener.h"

namespace engine {
class Camera;
}

// Renders its camera's picture mirrored left to right: the projection is flipped on x before
// culling, and back-face culling is inverted while the camera renders (the flip reverses the
// winding of every triangle).
class MirrorCamera : public engine::ComponentOf<MirrorCamera>, public engine::CameraListener {
 public:
  std::weak_ptr<engine::Camera> camera;

  void start() override;
  void onPreCull(engine::Camera& cam) override;
  void onPreRender(engine::Camera& cam) override;
  void onPostRender(engine::Camera& cam) override;
};
