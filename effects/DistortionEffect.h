#pragma once

#include <memory>

#include "effects/PostEffectBase.h"
#include "engine/Values.h"

namespace engine {
class Texture;
}

// Wobbles the picture through a scrolling normal map (shader "Custom/Distortion", pass 0).
// The shader gets "_DistortionTex" with its tiling and offset ("_DistortionTex_ST") and the
// float "_Strength". Without a map, or at strength 0, the picture is copied unchanged.
class DistortionEffect : public engine::ComponentOf<DistortionEffect, PostEffectBase> {
 public:
  static constexpr const char* kShaderName = "Custom/Distortion";

  std::shared_ptr<engine::Texture> distortionMap;
  float strength = 0.02f;
  engine::Vector2 scrollSpeed{0.05f, 0.05f};  // map offset change per second
  engine::Vector2 tiling{1, 1};

  // The map's offset now; each component stays within (-1, 1).
  const engine::Vector2& scrollOffset() const { return offset_; }

  void start() override;
  void update() override;
  void onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                     const std::shared_ptr<engine::RenderTexture>& destination) override;

 private:
  engine::Vector2 offset_{0, 0};
};
