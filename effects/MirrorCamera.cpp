/*
 * Hooks into three stages of a camera's rendering to mirror its picture.
 */
#include "effects/MirrorCamera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/camera/Camera.h"
#include "engine/render/Graphics.h"

void MirrorCamera::start() { camera = gameObject()->getComponent<engine::Camera>(); }

void MirrorCamera::onPreCull(engine::Camera& cam) {
  // Without the resets, each frame would flip the already flipped matrix, and every second picture
  // would come out unmirrored.
  cam.resetWorldToCameraMatrix();
  cam.resetProjectionMatrix();
  cam.setProjectionMatrix(cam.projectionMatrix() *
                          glm::scale(engine::Matrix4x4(1.0f), engine::Vector3(-1, 1, 1)));
}

void MirrorCamera::onPreRender(engine::Camera&) { engine::Graphics::setInvertCulling(true); }
// The culling switch is global, so it must be restored for whatever renders next.
void MirrorCamera::onPostRender(engine::Camera&) { engine::Graphics::setInvertCulling(false); }
