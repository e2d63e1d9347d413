#pragma once

#include <cstdint>
#include <memory>

#include "effects/PostEffectBase.h"

// Blurs the whole picture at a DownSample-times smaller size and adds it back (bloom material
// passes 0, 1 and 2).
class SimpleBloom : public engine::ComponentOf<SimpleBloom, PostEffectBase> {
 public:
  std::int32_t DownSample = 4;
  float BloomAmount = 1;
  float BlurAmount = 2;
  float FadeAmount = 0.2f;
  std::shared_ptr<engine::Material> material;

  void onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                     const std::shared_ptr<engine::RenderTexture>& destination) override;
};
