#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"

// The points of a line drawn through space; the scene's line renderer implements it.
class LinePoints {
 public:
  virtual ~LinePoints() = default;
  virtual void setPositionCount(int count) = 0;
  virtual void setPosition(int index, const engine::Vector3& position) = 0;
};

// A ballistic arc from one point to another, drawn with the line on its object.
class ParabolaObj : public engine::ComponentOf<ParabolaObj> {
 public:
  // The arc is capped so that a script cannot ask for an unbounded line.
  static constexpr std::int32_t kMaxPoints = 4096;

  engine::Vector3 startPos{0, 0, 0};
  engine::Vector3 endPos{0, 0, 0};
  float lifeTime = 0;
  engine::Vector3 speed{0, 0, 0};
  float gravity = -35;
  float cur_gravity = 0;
  float currentTime = 0;
  float dTime = 1;
  std::int32_t maxCount = 25;
  std::shared_ptr<LinePoints> line;
  // The points last drawn, in order.
  std::vector<engine::Vector3> points;

  void awake() override;
  void DrawParabolaObj(const engine::Vector3& start, const engine::Vector3& end);

  static void registerType();
};
