#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Values.h"
#include "host/OrlSingleton.h"

namespace engine {
class Camera;
}

// What the touch-gesture input saw this frame, for the controller.
struct CameraGestures {
  bool overUi = false;            // the first touch is over a UI element
  int fingers = 0;                // fingers down now
  engine::Vector3 worldDelta{0};  // movement of all fingers at MoveDistance from the camera
  float pinchRatio = 1;           // size factor of the pinch of all fingers
};

// Pans and pinch-zooms an orthographic camera from touch gestures, inside bounds that tighten
// as it zooms in, with an eased return to a standard size after an over-wide pinch.
class CameraController : public Orl::Singleton<CameraController> {
 public:
  float ZoomMinimum = 1;
  float ZoomMaximum = 15;
  engine::Vector2 MoveMinimumPos{-5, -5};
  engine::Vector2 MoveMaxmumPos{5, 5};
  engine::Vector2 ZoomMiniMiniPos{-5, -5};
  engine::Vector2 ZoomMiniMaxPos{5, 5};
  float MoveDistance = 1;
  std::weak_ptr<engine::Camera> camera;
  bool isCamp = true;
  bool isController = true;
  float pinchOrthographicSpeed = 1;
  engine::Vector2 pinchOrthographic{5, 10};
  float pinchOrthographicTime = 1;
  engine::Vector3 pinchLookAtPosition{0, 0, 0};
  float startPinchOrthographicTime = 0;
  float currentPinchOrthographicTime = 0;
  float currentStartPinchOrthographicTime = 0;
  std::int32_t lastFingersCount = 0;
  float delataSqrtLen = 0;

  // Where the frame's gestures come from instead of the touch-gesture package's fingers
  // (tests); null goes back to the fingers.
  static void setGestureSource(std::function<CameraGestures()> source);

  void SetPos(const engine::Vector3& position);
  void Move(const engine::Vector3& worldDelta);
  void SetOrthographicSize(float value);
  static float DeltaSqrtLen(float x, float y, float z) { return x * x + y * y + z * z; }
  float getDelataSqrtLen() const { return delataSqrtLen; }

  // One frame of control from these gestures and this frame time.
  void step(const CameraGestures& gestures, float dt);
  void update() override;

 private:
  // The set camera, else the main one (then remembered); null when there is none.
  std::shared_ptr<engine::Camera> controlledCamera();
  void applyBounds();
};
