#pragma once

#include <memory>

#include "engine/Values.h"
#include "host/OrlSingleton.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// Keeps its camera above a target: after the frame's other work it closes smoothing x frame
// time of the distance to (target + offset, with x and z kept inside the bounds; y from the
// offset alone).
class CameraFollow : public Orl::Singleton<CameraFollow> {
 public:
  std::weak_ptr<engine::Transform> target;
  float smoothing = 5;
  engine::Vector3 offset{0, 0, 0};
  std::weak_ptr<engine::Camera> camera;
  float leftX = 0, rightX = 0;
  float upperZ = 0, lowerZ = 0;

  // Follows `node` with `offset`, jumping there at once (the target's height included).
  void SetTarget(const std::shared_ptr<engine::Transform>& node, const engine::Vector3& offset);
  void RemoveTarget() { target.reset(); }
  engine::Vector3 GetOffset() const { return offset; }

  void start() override;
  void lateUpdate() override;
};
