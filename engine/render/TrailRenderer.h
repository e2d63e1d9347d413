#pragma once

#include <deque>

#include "engine/Component.h"
#include "engine/render/Renderer.h"

namespace engine {

// A ribbon behind a moving object: after each frame's late update its position is added when it
// has moved at least minVertexDistance, and points older than `time` seconds fall off.
class TrailRenderer : public ComponentOf<TrailRenderer, Renderer> {
 public:
  float time = 5;
  float minVertexDistance = 0.1f;
  float startWidth = 1;
  float endWidth = 1;
  bool emitting = true;

  void lateUpdate() override;
  // Drops every point, e.g. after the object jumped.
  void clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 getPosition(int index) const;

 private:
  struct Point {
    Vector3 position;
    double time;
  };
  std::deque<Point> points_;
};

}  // namespace engine
