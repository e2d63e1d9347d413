/*
 * Draws chosen layers into a small texture with a child camera and blends their blur over the main
 * picture. setUp() builds that camera on start and on each enabling, onRenderImage() uses its
 * texture, and disabling removes the camera. The texture outlives disabling and is let go only in
 * onDestroy().
 */
#include "effects/BloomEffect.h"

#include <algorithm>

#include "effects/BloomBlur.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

using engine::Camera;
using engine::RenderTexture;

void BloomEffect::start() { setUp(); }
void BloomEffect::onEnable() { setUp(); }

// Safe to repeat: earlier glow cameras are detached and destroyed first, so start() following
// onEnable() leaves just one.
void BloomEffect::setUp() {
  auto main = gameObject()->getComponent<Camera>();
  mainCamera = main;
  if (!main) return;
  // Out of the hierarchy at once, so that a second set-up in the same frame finds no old one.
  while (engine::Transform* old = transform()->find(kGlowCameraName)) {
    old->setParent(nullptr);
    engine::destroy(old->gameObject()->shared());
  }
  auto go = engine::GameObject::create(kGlowCameraName);
  auto glow = go->addComponent<Camera>();
  bloomCamera = glow;
  go->transform().setParent(transform(), false);
  go->transform().setLocalPosition({0, 0, 0});
  go->transform().setLocalRotation(engine::Quaternion(1, 0, 0, 0));
  go->transform().setLocalScale({1, 1, 1});
  glow->farClipPlane = main->farClipPlane;
  glow->nearClipPlane = main->nearClipPlane;
  glow->fieldOfView = main->fieldOfView;
  glow->backgroundColor = {0, 0, 0, 0};
  glow->clearFlags = engine::CameraClearFlags::SolidColor;
  glow->cullingMask = renderLayer;
  // One below the main camera, so that the glow is drawn before the picture that needs it.
  glow->depth = main->depth - 1;
  // A texture already held is kept at its size. Otherwise a 1920 x 1080 screen with DownSample 4
  // gives 480 x 270.
  if (!renderTexture) {
    // A DownSample below 1 would divide by zero: it counts as 1.
    const int down = std::max(1, DownSample);
    renderTexture = RenderTexture::getTemporary(engine::Screen::width() / down,
                                                engine::Screen::height() / down, 0);
  }
  glow->targetTexture = renderTexture;
  glow->setEnabled(true);
}

void BloomEffect::dropGlowCamera() {
  auto glow = bloomCamera.lock();
  if (!glow) return;
  glow->setEnabled(false);
  glow->transform()->setParent(nullptr);
  engine::destroy(glow->gameObject()->shared());
  bloomCamera.reset();
}

void BloomEffect::onDisable() { dropGlowCamera(); }

void BloomEffect::onDestroy() {
  // Only pooled textures go back to the pool; one assigned from outside is merely dropped.
  if (renderTexture && renderTexture->isTemporary()) RenderTexture::releaseTemporary(renderTexture);
  renderTexture.reset();
  dropGlowCamera();
}

void BloomEffect::onRenderImage(const std::shared_ptr<RenderTexture>& source,
                                const std::shared_ptr<RenderTexture>& destination) {
  // Without a material or glow texture the picture still has to reach the destination, so it is
  // copied.
  if (!material || !renderTexture) {
    engine::Graphics::blit(source, destination);
    return;
  }
  BloomBlur{BloomAmount, BlurAmount, FadeAmount}.run(
      material, renderTexture, source, destination, renderTexture->width(), renderTexture->height(),
      renderTexture->format());
}
