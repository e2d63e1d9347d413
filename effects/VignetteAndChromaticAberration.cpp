/*
 * Takes a frame through up to four blits: two make a small blurred copy, one splits the colours,
 * and the last combines the results into the destination. The material is set up in start; without
 * it or a source the frame is a plain copy.
 */
#include "effects/VignetteAndChromaticAberration.h"

#include <algorithm>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

using engine::Graphics;
using engine::RenderTexture;

void VignetteAndChromaticAberration::start() { setUpMaterial(kShaderName); }

void VignetteAndChromaticAberration::onRenderImage(
    const std::shared_ptr<RenderTexture>& source,
    const std::shared_ptr<RenderTexture>& destination) {
  auto material = _material;
  if (!material || !source || (intensity == 0 && chromaticAberration == 0 && blur == 0)) {
    Graphics::blit(source, destination);
    return;
  }
  const int w = source->width(), h = source->height();
  material->setFloat("_Intensity", intensity);
  material->setFloat("_ChromaticAberration", chromaticAberration);
  material->setFloat("_Blur", blur);
  material->setFloat("_BlurDistance", blurDistance);

  std::shared_ptr<RenderTexture> blurred;
  if (blur > 0) {
    const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
    auto first = RenderTexture::getTemporary(hw, hh, 0, source->format());
    blurred = RenderTexture::getTemporary(hw, hh, 0, source->format());
    material->setVector("_Offsets", {blurSpread, 0, 0, 0});
    Graphics::blit(source, first, material, 0);
    // The vertical offset is stretched by the aspect ratio: 1920 x 1080 with blurSpread 0.75 gives
    // 0.75 x 1920 / 1080 = 1.33.
    material->setVector(
        "_Offsets",
        {0, blurSpread * static_cast<float>(w) / static_cast<float>(std::max(1, h)), 0, 0});
    Graphics::blit(first, blurred, material, 0);
    RenderTexture::releaseTemporary(first);
  }
  // Set even when blurred is null, or the material would keep a temporary that an earlier frame
  // already released.
  material->setTexture("_VignetteTex", blurred);

  std::shared_ptr<RenderTexture> input = source;
  std::shared_ptr<RenderTexture> split;
  if (chromaticAberration > 0) {
    split = RenderTexture::getTemporary(w, h, 0, source->format());
    Graphics::blit(source, split, material, 1);
    input = split;
  }
  // The last pass still reads both temporaries, so they are released only after it.
  Graphics::blit(input, destination, material, 2);
  if (split) RenderTexture::releaseTemporary(split);
  if (blurred) RenderTexture::releaseTemporary(blurred);
}
