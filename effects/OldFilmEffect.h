#pragma once

#include <memory>

#include "effects/PostEffectBase.h"
#include "engine/Values.h"

// Makes the picture look like worn film (shader "Custom/OldFilm"): pass 0 tones it sepia and
// adds grain into a temporary texture of the picture's size, pass 1 adds scratches, the dark
// rim and the flicker on the way to the destination. Values the shader gets:
//   "_SepiaColor"     sepiaColor
//   "_Parameter"      (sepiaAmount, grainAmount, scratchAmount, vignetteAmount)
//   "_Flicker"        brightness, 1 - flickerAmount x (0.5 + 0.5 sin(2 pi flickerSpeed t))
//   "_ScratchOffset"  fractional part of scratchSpeed x t
// with t the game time, so a run renders the same every time. With every amount 0 the
// picture is copied unchanged.
class OldFilmEffect : public engine::ComponentOf<OldFilmEffect, PostEffectBase> {
 public:
  static constexpr const char* kShaderName = "Custom/OldFilm";

  engine::Color sepiaColor{0.9f, 0.7f, 0.45f, 1};
  float sepiaAmount = 1;
  float grainAmount = 0.3f;
  float scratchAmount = 0.2f;
  float vignetteAmount = 0.8f;
  float flickerAmount = 0.1f;
  float flickerSpeed = 8;  // flickers per second
  float scratchSpeed = 3;  // scratch scrolls per second

  void start() override;
  void onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                     const std::shared_ptr<engine::RenderTexture>& destination) override;
};
