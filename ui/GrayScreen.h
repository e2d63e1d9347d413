#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/camera/CameraListener.h"

namespace engine {
class Material;
class Shader;
}  // namespace engine

// Renders its camera's picture in grey: each picture is drawn through a material of curShader
// whose "_LuminosityAmount" is grayScaleAmount, or copied unchanged without a shader. The
// material is made on first need and dropped when the component is disabled.
class GrayScreen : public engine::ComponentOf<GrayScreen>, public engine::ImageEffect {
 public:
  std::shared_ptr<engine::Shader> curShader;
  float grayScaleAmount = 1;
  std::shared_ptr<engine::Material> curMaterial;

  // The material, made from the shader the first time; null without a shader.
  std::shared_ptr<engine::Material> material();

  void start() override;
  void onDisable() override;
  void onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                     const std::shared_ptr<engine::RenderTexture>& destination) override;

  static void registerType();
};
