/*
 * Runs the picture through two material passes with one borrowed texture between them. The base
 * class prepares the material at start, and each rendered image then loads the current amounts
 * into it, so a changed field shows in the next picture.
 */
#include "effects/OldFilmEffect.h"

#include <cmath>
#include <numbers>

#include "engine/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

void OldFilmEffect::start() { setUpMaterial(kShaderName); }

void OldFilmEffect::onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                                  const std::shared_ptr<engine::RenderTexture>& destination) {
  auto material = _material;
  const bool idle = sepiaAmount == 0 && grainAmount == 0 && scratchAmount == 0 &&
                    vignetteAmount == 0 && flickerAmount == 0;
  // Even with nothing to apply, the copy is needed to fill the destination.
  if (!material || !source || idle) {
    engine::Graphics::blit(source, destination);
    return;
  }
  const double t = engine::Time::time();
  const double wave = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * flickerSpeed * t);
  const double scroll = scratchSpeed * t;
  material->setColor("_SepiaColor", sepiaColor);
  material->setVector("_Parameter", {sepiaAmount, grainAmount, scratchAmount, vignetteAmount});
  // The wave runs from 0 to 1, so with flickerAmount 0.1 the brightness moves between 1 and 0.9.
  material->setFloat("_Flicker", static_cast<float>(1 - flickerAmount * wave));
  // Only the fraction is passed on: at scratchSpeed 3 and t = 2.5 the scroll 7.5 becomes 0.5.
  material->setFloat("_ScratchOffset", static_cast<float>(scroll - std::floor(scroll)));

  auto toned =
      engine::RenderTexture::getTemporary(source->width(), source->height(), 0, source->format());
  engine::Graphics::blit(source, toned, material, 0);
  engine::Graphics::blit(toned, destination, material, 1);
  engine::RenderTexture::releaseTemporary(toned);
}
