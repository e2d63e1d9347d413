/*
 * Adds a glow in four shader passes: shrink the picture, filter it twice at low resolution, then
 * combine it with the source. start() picks the format and material that onRenderImage() relies
 * on; without a material, the picture is copied through unchanged.
 */
#include "effects/MoblieBloom.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SystemInfo.h"

using engine::Graphics;
using engine::RenderTexture;
using engine::RenderTextureFormat;

void MoblieBloom::start() {
  if (!BloomShader) BloomShader = engine::Shader::find(kShaderName);
  if (engine::SystemInfo::supportsImageEffects() && engine::SystemInfo::supportsRenderTextures() &&
      BloomShader && BloomShader->isSupported()) {
    // RGB565 takes 16 bits per pixel, which keeps the intermediate textures small.
    rtFormat = engine::SystemInfo::supportsRenderTextureFormat(RenderTextureFormat::RGB565)
                   ? RenderTextureFormat::RGB565
                   : RenderTextureFormat::Default;
  } else {
    setEnabled(false);
    return;
  }
  if (!BloomMaterial) {
    BloomMaterial = std::make_shared<engine::Material>(BloomShader);
    BloomMaterial->dontSave = true;
  }
}

void MoblieBloom::onDisable() { BloomMaterial.reset(); }

void MoblieBloom::onRenderImage(const std::shared_ptr<RenderTexture>& source,
                                const std::shared_ptr<RenderTexture>& destination) {
  if (threshold == 0 || intensity == 0 || !BloomMaterial || !source) {
    Graphics::blit(source, destination);
    return;
  }
  BloomMaterial->setColor("_ColorMix", colorMix);
  // A higher threshold lowers the last component: 0.3 gives 0.5.
  BloomMaterial->setVector("_Parameter", {BlurSize * 1.5f, 0, intensity, 0.8f - threshold});
  // A 1920 by 1080 source is processed at 480 by 270, a sixteenth of the pixels.
  const int w = source->width() / 4;
  const int h = source->height() / 4;
  auto take = [&] {
    auto t = RenderTexture::getTemporary(w, h, 0, rtFormat);
    t->filterMode = engine::FilterMode::Bilinear;
    return t;
  };
  auto first = take();
  auto second = take();
  Graphics::blit(source, first, BloomMaterial, 0);
  Graphics::blit(first, second, BloomMaterial, 1);
  // Released before the third is taken, so no more than two temporaries are held at once.
  RenderTexture::releaseTemporary(first);
  auto third = take();
  Graphics::blit(second, third, BloomMaterial, 2);
  BloomMaterial->setTexture("_Bloom", third);
  Graphics::blit(source, destination, BloomMaterial, 3);
  // The final pass samples this texture as _Bloom, so it can't be released earlier.
  RenderTexture::releaseTemporary(third);
  RenderTexture::releaseTemporary(second);
}
