/*
 * Keeps a depth texture as a camera's render target and publishes it, with its matrix and bias, as
 * shader globals once a camera has rendered. setUp can be run repeatedly: it looks for a camera
 * only when none is held and keeps a texture whose width already equals targetSize.
 */
#include "effects/ShadowMapCaster.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/camera/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

using engine::RenderTexture;

void ShadowMapCaster::onEnable() { setUp(); }

void ShadowMapCaster::setUp() {
  auto camera = cam.lock();
  if (!camera) {
    camera = gameObject()->getComponent<engine::Camera>();
    cam = camera;
    // Only a camera found here is moved to the front of the render order; one assigned to cam
    // beforehand keeps its own depth.
    if (camera) camera->depth = -1000;
  }
  if (!camera) return;
  if (depthTarget && depthTarget->width() == targetSize) return;
  // The lower bound keeps a zero or negative setting from reaching the texture.
  const int side = std::max<int>(targetSize, 16);
  // The old texture is given up here rather than left allocated.
  if (depthTarget) depthTarget->release();
  depthTarget = std::make_shared<RenderTexture>(side, side, 16, engine::RenderTextureFormat::Depth,
                                                engine::RenderTextureReadWrite::Linear);
  depthTarget->wrapMode = engine::TextureWrapMode::Clamp;
  depthTarget->filterMode = engine::FilterMode::Bilinear;
  depthTarget->useMipMap = false;
  camera->targetTexture = depthTarget;
}

engine::Matrix4x4 ShadowMapCaster::textureSpace() {
  engine::Matrix4x4 b(0.5f);  // glm is column-major: the offsets go in the last column
  // Replacing the column also sets w to 1, where the constructor had put 0.5. An x of -1 then
  // gives -0.5 + 0.5 = 0, and 1 gives 1.
  b[3] = engine::Vector4(0.5f, 0.5f, 0.5f, 1.0f);
  return b;
}

void ShadowMapCaster::onPostRender(engine::Camera& camera) {
  // Read from right to left: world to camera, camera to clip space, clip space to texture space.
  engine::Shader::setGlobalMatrix(
      "_ShadowMatrix", textureSpace() * camera.projectionMatrix() * camera.worldToCameraMatrix());
  engine::Shader::setGlobalTexture("_ShadowTex", depthTarget);
  engine::Shader::setGlobalFloat("_ShadowBias", shadowBias);
}
