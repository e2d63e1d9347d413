#pragma once

#include <cstdint>
#include <memory>

#include "effects/PostEffectBase.h"

namespace engine {
class Camera;
class GameObject;
class RenderTexture;
}  // namespace engine

// Renders the glowing layers through a second camera ("BloomCamera", a child of this camera
// one depth lower) into a texture DownSample times smaller, blurs it and adds it to the
// picture with the bloom material's passes 0, 1 and 2.
class BloomEffect : public engine::ComponentOf<BloomEffect, PostEffectBase> {
 public:
  static constexpr const char* kGlowCameraName = "BloomCamera";

  std::int32_t DownSample = 4;
  float BloomAmount = 1;
  float BlurAmount = 2;
  float FadeAmount = 0.2f;
  std::shared_ptr<engine::Material> material;
  std::int32_t renderLayer = 0;
  std::weak_ptr<engine::Camera> mainCamera;
  std::weak_ptr<engine::Camera> bloomCamera;
  std::shared_ptr<engine::RenderTexture> renderTexture;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                     const std::shared_ptr<engine::RenderTexture>& destination) override;

 private:
  void setUp();
  void dropGlowCamera();
};
