#pragma once

#include <memory>

#include "effects/PostEffectBase.h"

// Darkens and blurs the rim of the picture and splits its colours toward the edges (shader
// "Custom/VignetteAndChromaticAberration": pass 0 blur, 1 chromatic aberration, 2 vignette).
// With W x H the picture's size, each frame:
//   1. "_Intensity" = intensity, "_ChromaticAberration" = chromaticAberration, "_Blur" = blur,
//      "_BlurDistance" = blurDistance.
//   2. blur > 0: the picture is blurred at (W / 2) x (H / 2) (integer division, at least 1):
//      source -> first with pass 0 and "_Offsets" = (blurSpread, 0, 0, 0), first -> second
//      with pass 0 and "_Offsets" = (0, blurSpread x W / H, 0, 0); the first is released and
//      "_VignetteTex" = the second. Otherwise "_VignetteTex" is cleared.
//   3. chromaticAberration > 0: source -> a W x H texture of the source's format with pass 1,
//      which becomes the input of step 4.
//   4. input -> destination with pass 2; the temporaries are released.
// With intensity, chromaticAberration and blur all 0 the picture is copied unchanged.
class VignetteAndChromaticAberration
    : public engine::ComponentOf<VignetteAndChromaticAberration, PostEffectBase> {
 public:
  static constexpr const char* kShaderName = "Custom/VignetteAndChromaticAberration";

  float intensity = 0.375f;
  float chromaticAberration = 0.2f;
  float blur = 0;
  float blurSpread = 0.75f;
  float blurDistance = 2.5f;

  void start() override;
  void onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                     const std::shared_ptr<engine::RenderTexture>& destination) override;
};
