#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Values.h"
#include "engine/camera/CameraListener.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

// Renders depth from its camera before every other camera and hands every shader the depth
// texture ("_ShadowTex"), the matrix from world to its texture space ("_ShadowMatrix") and the
// bias ("_ShadowBias").
class ShadowMapCaster : public engine::ComponentOf<ShadowMapCaster>, public engine::CameraListener {
 public:
  std::int32_t targetSize = 512;
  float shadowBias = 0.005f;
  std::weak_ptr<engine::Camera> cam;
  std::shared_ptr<engine::RenderTexture> depthTarget;

  void onEnable() override;
  // Settings were edited: the texture follows targetSize.
  void OnValidate() { setUp(); }
  void onPostRender(engine::Camera& camera) override;

  // Maps -1..1 to 0..1 on every axis.
  static engine::Matrix4x4 textureSpace();

 private:
  void setUp();
};
