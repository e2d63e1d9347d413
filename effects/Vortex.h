#pragma once

#include "effects/PostEffectBase.h"
#include "engine/Values.h"

// Twists the picture about a centre (shader "Custom/Vortex", pass 0). The shader gets the
// float "_Angle" (degrees) and "_CenterRadius" (centre x, y and radius x, y, each 0..1 of the
// picture). At angle 0 the picture is copied unchanged. Fades animate `angle`.
class Vortex : public engine::ComponentOf<Vortex, PostEffectBase> {
 public:
  static constexpr const char* kShaderName = "Custom/Vortex";

  float angle = 60;
  engine::Vector2 radius{0.4f, 0.4f};
  engine::Vector2 center{0.5f, 0.5f};

  void start() override;
  void onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                     const std::shared_ptr<engine::RenderTexture>& destination) override;
};
