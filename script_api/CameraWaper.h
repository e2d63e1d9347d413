#pragma once

#include <memory>

#include "engine/Values.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace XCamera {

// Steers the scene's follow camera (found, or made on first use) and mirrors cameras.
class CameraWaper {
 public:
  static void SetFollowTargetAndOffset(const std::shared_ptr<engine::Transform>& target,
                                       const engine::Vector3& offset);
  static void SetFollowTarget(const std::shared_ptr<engine::Transform>& target);
  // Limits for the following moves.
  static void SetCameraClamp(float leftX, float rightX, float upperZ, float lowerZ);
  static engine::Vector3 GetFollowOffset();
  static void RemoveTarget();
  static void Mirror(engine::Camera& camera);
};

}  // namespace XCamera
