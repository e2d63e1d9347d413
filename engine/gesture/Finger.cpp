/*
 * Turns a finger's pixel position into a world point at a chosen distance from a camera. Both
 * position getters fall back to mainCamera(), which searches the scenes, and then share
 * screenToWorld(), which works from the camera's transform and lens settings rather than its
 * matrices.
 */
#include "engine/gesture/Finger.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Transform.h"

namespace engine {

Vector3 Finger::screenToWorld(const Vector2& p, float distance, const Camera& camera) {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const Transform* t = camera.transform();
  if (w <= 0 || h <= 0 || !t) return {0, 0, 0};
  const float nx = 2 * p.x / w - 1;
  const float ny = 2 * p.y / h - 1;
  const float aspect = w / h;
  float halfHeight = camera.orthographicSize;
  // Dividing by 360 halves the angle and turns degrees into radians: 60 degrees at distance 10
  // gives 10 * tan(30 degrees), about 5.77.
  if (!camera.orthographic)
    halfHeight = distance * std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360);
  const Vector3 local{nx * halfHeight * aspect, ny * halfHeight, distance};
  return t->position() + t->rotation() * local;
}

const Camera* Finger::mainCamera() {
  const Camera* first = nullptr;
  const Camera* tagged = nullptr;
  // Returns true only for an enabled camera with the tag, which ends the search; the first enabled
  // camera met is remembered as the fallback.
  auto look = [&](const GameObject& go) {
    auto cam = go.getComponent<Camera>();
    if (!cam || !cam->isActiveAndEnabled()) return false;
    if (!first) first = cam.get();
    if (go.tag() != "MainCamera") return false;
    tagged = cam.get();
    return true;
  };
  std::vector<Scene*> scenes = SceneManager::loadedScenes();
  // Searched last, so a tagged camera in a loaded scene wins.
  scenes.push_back(&SceneManager::survivorsScene());
  for (Scene* scene : scenes) {
    if (!scene) continue;
    for (const auto& root : scene->rootGameObjects())
      if (root && root->visit(false, look)) return tagged;
  }
  return tagged ? tagged : first;
}

Vector3 Finger::getWorldPosition(float distance, const Camera* camera) const {
  if (!camera) camera = mainCamera();
  return camera ? screenToWorld(screenPosition, distance, *camera) : Vector3(0, 0, 0);
}

Vector3 Finger::getLastWorldPosition(float distance, const Camera* camera) const {
  if (!camera) camera = mainCamera();
  return camera ? screenToWorld(lastScreenPosition, distance, *camera) : Vector3(0, 0, 0);
}

}  // namespace engine
