/*
 * Turns each frame's finger gestures into a new size and position for one orthographic camera.
 * update collects the gestures, from the replaceable source if one is set and else from the
 * fingers, and hands them to step, which works out the size first and then pans through Move.
 * Every position change ends in applyBounds, whose limits depend on the current size, so the size
 * must be written before the move.
 */
#include "effects/CameraController.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/gesture/FingerManager.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace {

std::function<CameraGestures()>& gestureSource() {
  static std::function<CameraGestures()> source;
  return source;
}

float clampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The frame's gestures as the touch-gesture package sees them, through `cam`.
CameraGestures fingerGestures(const engine::Camera& cam, float moveDistance) {
  using engine::FingerManager;
  CameraGestures g;
  if (engine::EventSystem* system = engine::EventSystem::current();
      system && engine::Input::touchCount() > 0)
    g.overUi = !system->raycastAll(engine::Input::getTouch(0).position).empty();
  const auto fingers = FingerManager::getFingers();
  g.fingers = static_cast<int>(fingers.size());
  // Both centres go through the same camera as it stands now, so the camera's own motion does not
  // count as finger movement; with no fingers the delta stays zero.
  if (!fingers.empty())
    g.worldDelta =
        engine::Finger::screenToWorld(FingerManager::getScreenCenter(fingers), moveDistance, cam) -
        engine::Finger::screenToWorld(FingerManager::getLastScreenCenter(fingers), moveDistance,
                                      cam);
  g.pinchRatio = FingerManager::getPinchRatio(fingers);
  return g;
}

}  // namespace

void CameraController::setGestureSource(std::function<CameraGestures()> source) {
  gestureSource() = std::move(source);
}

// Insets the move limits by a share k that is 0 at ZoomMaximum and 1 at ZoomMinimum. For example,
// with zoom 1 to 15, size 8, limits -5 to 5 and ZoomMiniMiniPos.x -3, k is 7 / 14 = 0.5, dx is 1
// and x is kept within -4 to 4.
void CameraController::applyBounds() {
  auto cam = camera.lock();
  if (!isCamp || !cam) return;
  const float range = ZoomMaximum - ZoomMinimum;
  // A zero range would divide by zero: the bounds are then those of the widest zoom.
  const float k = range != 0 ? (ZoomMaximum - cam->orthographicSize) / range : 0.0f;
  const float dx = (ZoomMiniMiniPos.x - MoveMinimumPos.x) * k;
  const float dy = (ZoomMiniMiniPos.y - MoveMinimumPos.y) * k;
  engine::Transform* t = cam->transform();
  engine::Vector3 p = t->position();
  p.x = clampTo(p.x, MoveMinimumPos.x + dx, MoveMaxmumPos.x - dx);
  p.y = clampTo(p.y, MoveMinimumPos.y + dy, MoveMaxmumPos.y - dy);
  t->setPosition(p);
}

void CameraController::SetPos(const engine::Vector3& position) {
  auto cam = camera.lock();
  if (!cam) return;
  cam->transform()->setPosition(position);
  applyBounds();
}

void CameraController::Move(const engine::Vector3& worldDelta) {
  auto cam = camera.lock();
  if (!cam) return;
  if (std::isnan(delataSqrtLen))
    delataSqrtLen = DeltaSqrtLen(worldDelta.x, worldDelta.y, worldDelta.z);
  cam->transform()->setPosition(cam->transform()->position() - worldDelta);
  applyBounds();
}

void CameraController::SetOrthographicSize(float value) {
  auto cam = camera.lock();
  if (!cam) return;
  cam->orthographicSize = value;
  applyBounds();
}

std::shared_ptr<engine::Camera> CameraController::controlledCamera() {
  auto cam = camera.lock();
  if (cam) return cam;
  // The gesture input's camera is the main one when none was set.
  engine::Camera* main = engine::Camera::main();
  if (!main) return nullptr;
  cam = std::static_pointer_cast<engine::Camera>(main->shared_from_this());
  camera = cam;
  return cam;
}

void CameraController::step(const CameraGestures& g, float dt) {
  if (g.overUi && g.fingers > 0) return;
  auto cam = controlledCamera();
  if (!cam) return;
  if (!isController) {
    // A zero move only re-applies the bounds.
    Move({0, 0, 0});
    return;
  }
  float size = cam->orthographicSize;
  const int n = g.fingers;
  if (n != lastFingersCount) {
    if (lastFingersCount <= 0 && n > 0) pinchLookAtPosition = cam->transform()->position();
    // The return starts only when the last finger lifts while the size is above
    // pinchOrthographic.y; any other change of the finger count, such as a new touch, cancels it.
    if (pinchOrthographicSpeed > 0 && lastFingersCount > 0 && n <= 0 &&
        size > pinchOrthographic.y) {
      currentPinchOrthographicTime = pinchOrthographicTime;
      currentStartPinchOrthographicTime = startPinchOrthographicTime;
    } else {
      currentPinchOrthographicTime = 0;
    }
    lastFingersCount = n;
  }
  if (currentPinchOrthographicTime > 0) {
    if (currentStartPinchOrthographicTime > 0) {
      currentStartPinchOrthographicTime -= dt;
    } else {
      currentPinchOrthographicTime -= dt;
      // Holds the camera where it was when the first finger came down, bounds permitting.
      cam->transform()->setPosition(pinchLookAtPosition);
      const float f = pinchOrthographicTime != 0
                          ? clampTo((pinchOrthographicTime - currentPinchOrthographicTime) /
                                        pinchOrthographicTime,
                                    0, 1)
                          : 1.0f;
      // f rises from 0 to 1 and is applied to what is left, so the last step lands on
      // pinchOrthographic.x. With a time of 1, 0.5 of it left, size 12 and target 5, this frame
      // gives 8.5.
      size = size + (pinchOrthographic.x - size) * f;
    }
  } else {
    size = size * g.pinchRatio;
  }
  cam->orthographicSize = clampTo(size, ZoomMinimum, ZoomMaximum);
  Move(g.worldDelta);
}

void CameraController::update() {
  CameraGestures g;
  if (gestureSource())
    g = gestureSource()();
  else if (auto cam = controlledCamera())
    g = fingerGestures(*cam, MoveDistance);
  step(g, static_cast<float>(engine::Time::deltaTime()));
}
