/*
 * Blurs a glow texture through pooled temporaries and combines it with the source picture, using
 * three passes of one material.
 */
#include "effects/BloomBlur.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"

using engine::Graphics;
using engine::RenderTexture;

void BloomBlur::run(const std::shared_ptr<engine::Material>& material,
                    const std::shared_ptr<RenderTexture>& glow,
                    const std::shared_ptr<RenderTexture>& source,
                    const std::shared_ptr<RenderTexture>& destination, int width, int height,
                    engine::RenderTextureFormat format) const {
  material->setFloat("_BlurAmount", blurAmount * 0.5f);
  material->setFloat("_FadeAmount", fadeAmount);
  auto first = RenderTexture::getTemporary(width, height, 0, format);
  Graphics::blit(glow, first, material, 0);
  // Drawing into half the size and back widens the blur cheaply. Each temporary is released only
  // after the blit that reads it, since the pool may hand it out again.
  auto half = RenderTexture::getTemporary(width / 2, height / 2, 0, format);
  Graphics::blit(first, half, material, 1);
  RenderTexture::releaseTemporary(first);
  auto last = RenderTexture::getTemporary(width, height, 0, format);
  Graphics::blit(half, last, material, 1);
  RenderTexture::releaseTemporary(half);
  material->setFloat("_BloomAmount", bloomAmount);
  // Pass 2 reads last through this property, so it is set before the blit and released after it.
  material->setTexture("_BloomTex", last);
  Graphics::blit(source, destination, material, 2);
  RenderTexture::releaseTemporary(last);
}
