#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Values.h"
#include "engine/camera/CameraListener.h"
#include "engine/render/RenderTexture.h"

namespace engine {
class Material;
class Shader;
}  // namespace engine

// A thresholded bloom for phones: threshold and downsample (pass 0), two blurs (1, 2) at a
// quarter size, then the combine (3). Switches itself off on a device without image effects.
class MoblieBloom : public engine::ComponentOf<MoblieBloom>, public engine::ImageEffect {
 public:
  static constexpr const char* kShaderName = "Custom/MobileBloom";

  std::shared_ptr<engine::Shader> BloomShader;
  std::shared_ptr<engine::Material> BloomMaterial;
  engine::RenderTextureFormat rtFormat = engine::RenderTextureFormat::Default;
  engine::Color colorMix{1, 1, 1, 1};
  float threshold = 0.25f;
  float intensity = 0.75f;
  float BlurSize = 1;

  void start() override;
  void onDisable() override;
  void onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                     const std::shared_ptr<engine::RenderTexture>& destination) override;
};
