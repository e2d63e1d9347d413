#pragma once

#include <vector>

#include "engine/Values.h"
#include "engine/gesture/Finger.h"

namespace engine {

// The touch-gesture package's view of the input: a finger per touch (or the mouse's left
// button when there are no touches), brought up to date by the frame loop at the start of
// every frame, with tap recognition and the multi-finger measures gestures are made of.
class FingerManager {
 public:
  // A tap: up within this many seconds of going down, having moved less than kTapMovement.
  static constexpr double kTapSeconds = 0.2;
  static constexpr float kTapMovement = 50;  // pixels

  // Fingers down or just lifted this frame, in the order they went down.
  static const std::vector<Finger>& fingers();
  // Those down now, optionally without the ones that started over a UI object.
  static std::vector<Finger> getFingers(bool ignoreStartedOverGui = false);

  // Mean position of the fingers now and last frame; (0, 0) for none.
  static Vector2 getScreenCenter(const std::vector<Finger>& fingers);
  static Vector2 getLastScreenCenter(const std::vector<Finger>& fingers);
  // How far their centre moved this frame.
  static Vector2 getScreenDelta(const std::vector<Finger>& fingers);
  // Last frame's spread over this frame's (mean distance to the centre): below 1 when they
  // spread apart (zoom in), above when they pinch; 1 for fewer than two fingers.
  static float getPinchRatio(const std::vector<Finger>& fingers);
  // This frame's spread over last frame's.
  static float getPinchScale(const std::vector<Finger>& fingers);

  // Forgets every finger (tests, engine resets).
  static void reset();
  // Brings the fingers to the current frame's input; the frame loop calls it after
  // Input::beginFrame, so that no frame's touches are missed while nothing reads them.
  static void beginFrame();

 private:
  static void sync();
};

}  // namespace engine
