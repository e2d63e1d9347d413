#pragma once

#include <memory>

#include "ui/ParabolaObj.h"

namespace engine {
class LineRenderer;
}

// The scene's line renderer as the points of an arc.
class LineRendererPoints : public LinePoints {
 public:
  explicit LineRendererPoints(std::weak_ptr<engine::LineRenderer> line) : line_(std::move(line)) {}
  void setPositionCount(int count) override;
  void setPosition(int index, const engine::Vector3& position) override;

 private:
  std::weak_ptr<engine::LineRenderer> line_;
};
