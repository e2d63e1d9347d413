/*
 * Scrolls a distortion map over time and draws the picture through it; update() advances the
 * offset and onRenderImage() hands it to the material.
 */
#include "effects/DistortionEffect.h"

#include "engine/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"

namespace {

// Keeps a scrolling offset within (-1, 1), as texture offsets wrap.
float wrapOffset(float v) {
  // A single step suffices while a frame moves the offset by less than 1: 1.02 becomes 0.02.
  if (v > 1) v -= 1;
  if (v < -1) v += 1;
  return v;
}

}  // namespace

void DistortionEffect::start() { setUpMaterial(kShaderName); }

void DistortionEffect::update() {
  const auto dt = static_cast<float>(engine::Time::deltaTime());
  offset_ = {wrapOffset(offset_.x + scrollSpeed.x * dt),
             wrapOffset(offset_.y + scrollSpeed.y * dt)};
}

void DistortionEffect::onRenderImage(const std::shared_ptr<engine::RenderTexture>& source,
                                     const std::shared_ptr<engine::RenderTexture>& destination) {
  auto material = _material;
  // With nothing to distort, the picture is still copied, as the destination has to be filled.
  if (!material || !distortionMap || strength == 0) {
    engine::Graphics::blit(source, destination);
    return;
  }
  material->setTexture("_DistortionTex", distortionMap);
  material->setTextureScale("_DistortionTex", tiling);
  material->setTextureOffset("_DistortionTex", offset_);
  material->setFloat("_Strength", strength);
  engine::Graphics::blit(source, destination, material, 0);
}
