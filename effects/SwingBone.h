#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"

// A bone of a chain that lags behind its animation like a tail or hair. The root bone, after
// the frame's other work, pulls every bone of the chain back toward where it pointed last
// frame, by drag (position) and angelDrag (rotation) per second.
class SwingBone : public engine::ComponentOf<SwingBone> {
 public:
  bool IsRoot = true;
  std::weak_ptr<engine::Transform> baseTransform;
  engine::Vector3 m_LastPos{0, 0, 0};
  engine::Quaternion m_LastRot{1, 0, 0, 0};
  std::vector<std::weak_ptr<SwingBone>> m_Bones;
  float drag = 50;
  float angelDrag = 50;
  bool affectChild = true;

  // A chain this deep is already more than any rig has; deeper bones are left alone.
  static constexpr int kMaxDepth = 64;

  void start() override;
  void lateUpdate() override;
  void UpdateBone(float dt, int depth = 0);
};
