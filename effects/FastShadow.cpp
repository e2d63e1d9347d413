/*
 * Configures a camera and a projector on the same game object from one set of values, so that the
 * volume the camera draws matches the one the projector covers. The texture links the two: it is
 * picked on the camera side and handed to the projector's material.
 */
#include "effects/FastShadow.h"

#include "engine/GameObject.h"
#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderTexture.h"

namespace FastShadow {

void FastShadow::SetPara() {
  std::shared_ptr<engine::Texture> texture;
  if (auto camera = gameObject()->getComponent<engine::Camera>()) {
    // Clearing to zero alpha leaves texels that no caster covers fully transparent.
    camera->backgroundColor = {0, 0, 0, 0};
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->cullingMask = CameraLayerMask;
    camera->orthographic = orthographic;
    camera->orthographicSize = Size;
    camera->nearClipPlane = 0.01f;
    camera->farClipPlane = Depth;
    camera->rect = {0, 0, 1, 1};
    camera->depth = -10;
    camera->renderingPath = engine::RenderingPath::Forward;
    camera->useOcclusionCulling = false;
    camera->allowHDR = false;
    texture = camera->targetTexture;
  }
  if (shadowTexture) texture = shadowTexture;
  // Stored before the null check, so a call that finds no texture also clears the earlier result.
  configured_ = texture;
  if (!texture) return;
  texture->wrapMode = engine::TextureWrapMode::Clamp;
  texture->filterMode = engine::FilterMode::Bilinear;
  texture->anisoLevel = 0;
  auto projector = gameObject()->getComponent<engine::Projector>();
  if (!projector) return;
  projector->orthographic = orthographic;
  projector->orthographicSize = Size;
  projector->nearClipPlane = 0.01f;
  projector->farClipPlane = Depth;
  projector->aspectRatio = 1;
  // The projector wants the layers to skip, so the mask is inverted: a ProjectorLayerMask of 1
  // ignores every layer but layer 0.
  projector->ignoreLayers = ~ProjectorLayerMask;
  if (projector->material) {
    projector->material->setColor("_Color", ShadowColor);
    projector->material->setTexture("_MainTex", texture);
  }
}

void FastShadow::update() { setEnabled(false); }

}  // namespace FastShadow
