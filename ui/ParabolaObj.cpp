/*
 * Computes the points of an arc step by step and hands each to a line. awake must run before
 * drawing, because it finds the line, sizes it and sets the lifeTime that DrawParabolaObj divides
 * by.
 */
#include "ui/ParabolaObj.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "ui/LineRendererPoints.h"

void ParabolaObj::awake() {
  maxCount = std::min(maxCount, kMaxPoints);
  if (gameObject()) {
    line = gameObject()->getComponent<LinePoints>();
    // A LinePoints component comes first; a plain line renderer is wrapped only without one.
    if (!line)
      if (auto renderer = gameObject()->getComponent<engine::LineRenderer>())
        line = std::make_shared<LineRendererPoints>(renderer);
  }
  if (line) line->setPositionCount(std::max(maxCount, 0));
  lifeTime = dTime * static_cast<float>(maxCount);
}

void ParabolaObj::DrawParabolaObj(const engine::Vector3& start, const engine::Vector3& end) {
  startPos = start;
  endPos = end;
  const float T = lifeTime, g = gravity, dt = dTime;
  const std::int32_t n = std::min(maxCount, kMaxPoints);
  // The upward speed gets an extra -g * T / 2 against the fall: gravity -35 over 25 time units
  // adds 437.5.
  speed = {(end.x - start.x) / T, (end.y - start.y) / T - g * T / 2, (end.z - start.z) / T};
  cur_gravity = 0;
  currentTime = 0;
  points.clear();
  if (n < 1) return;
  engine::Vector3 p = start;
  // The start itself is not stored; the first point lies one step on, at line index 0.
  for (std::int32_t i = 1; i <= n; ++i) {
    currentTime += dt;
    cur_gravity = g * currentTime;
    p.x += speed.x * dt;
    p.z += speed.z * dt;
    p.y += speed.y * dt + cur_gravity * dt;
    points.push_back(p);
    if (line) line->setPosition(i - 1, p);
  }
}

void ParabolaObj::registerType() {
  engine::ComponentRegistry::instance()
      .add<ParabolaObj>()
      .field("gravity", &ParabolaObj::gravity)
      .field("dTime", &ParabolaObj::dTime)
      .field("maxCount", &ParabolaObj::maxCount);
}
