#pragma once

#include "engine/Values.h"

namespace engine {

class Camera;

// One finger (or the mouse's left button) as the touch-gesture package sees it: where it is,
// where it started and was last frame, how long it has been down, and whether it just went
// down, went up or tapped. Screen positions are pixels with the origin bottom-left.
struct Finger {
  int index = 0;  // the finger id; -1 for the mouse
  Vector2 screenPosition{0, 0};
  Vector2 lastScreenPosition{0, 0};
  Vector2 startScreenPosition{0, 0};
  double age = 0;     // seconds of unscaled time since it went down
  bool set = false;   // down now
  bool down = false;  // went down this frame
  bool up = false;    // went up this frame
  bool tap = false;   // went up this frame as a tap
  int tapCount = 0;   // taps in a quick row, this one included
  bool startedOverGui = false;

  Vector2 screenDelta() const { return screenPosition - lastScreenPosition; }
  Vector2 swipeScreenDelta() const { return screenPosition - startScreenPosition; }
  // The point `distance` in front of the camera (along its forward axis) under the finger;
  // null camera: the main one. The origin when there is no camera.
  Vector3 getWorldPosition(float distance, const Camera* camera = nullptr) const;
  Vector3 getLastWorldPosition(float distance, const Camera* camera = nullptr) const;

  // The screen point `p` at `distance` in front of `camera`, from its place, turn, field of
  // view (or orthographic size) and the screen's aspect.
  static Vector3 screenToWorld(const Vector2& p, float distance, const Camera& camera);
  // The enabled camera of the object tagged "MainCamera", else the first enabled camera.
  static const Camera* mainCamera();
};

}  // namespace engine
