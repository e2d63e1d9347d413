/*
 * Scrolls a texture by adding speed times frame time to an offset and writing it to the material.
 * awake finds the renderer or disables the component, start fetches the material and applies the
 * default offset and tiling, and update does nothing until start has done so.
 */
#include "effects/UVAnimation.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void UVAnimation::awake() {
  auto renderer = gameObject()->getComponent<engine::Renderer>();
  renderer_ = renderer;
  if (!renderer) {
    setEnabled(false);
    return;
  }
  if (auto shared = renderer->sharedMaterial()) shared->setColor("_TintColor", matDefaultColor);
}

void UVAnimation::start() {
  auto renderer = renderer_.lock();
  if (!renderer) return;
  material_ = renderer->material();
  offset_ = uvDefaultOffset;
  tiling_ = uvDefaultTiling;
  if (!material_) return;
  material_->setMainTextureOffset(offset_);
  material_->setMainTextureScale(tiling_);
}

void UVAnimation::update() {
  if (!material_ || (uvOffsetSpeed.x == 0 && uvOffsetSpeed.y == 0)) return;
  const float dt = static_cast<float>(pauseTimer ? engine::Time::deltaTime()
                                                 : engine::Time::unscaledDeltaTime());
  offset_ += uvOffsetSpeed * dt;
  // Each axis wraps on its own: 1.25 becomes 0.25 and -1.25 becomes -0.25, while exactly 1 or -1
  // stays.
  for (int i = 0; i < 2; ++i) {
    if (offset_[i] > 1) offset_[i] -= 1;
    if (offset_[i] < -1) offset_[i] += 1;
  }
  material_->setMainTextureOffset(offset_);
}

void UVAnimation::onDestroy() { material_.reset(); }
