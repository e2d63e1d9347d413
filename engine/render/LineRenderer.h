#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/render/Renderer.h"

namespace engine {

// A polyline through its points.
class LineRenderer : public ComponentOf<LineRenderer, Renderer> {
 public:
  bool useWorldSpace = true;
  float startWidth = 1;
  float endWidth = 1;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  bool loop = false;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; shrinking drops the last ones. Negative counts are 0.
  void setPositionCount(int n) { positions_.resize(n > 0 ? static_cast<std::size_t>(n) : 0); }
  // An index outside 0..count-1 is ignored (set) or reads (0, 0, 0) (get).
  void setPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = p;
  }
  Vector3 getPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)]
                                                 : Vector3(0);
  }
  void setPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
  const std::vector<Vector3>& positions() const { return positions_; }

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
