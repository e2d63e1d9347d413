/*
 * Wraps the engine's ray casts, debug lines and log in static helpers that keep no state. A cast
 * can draw its ray first. An arrow is a shaft plus four strokes, whose ends are worked out apart
 * from the drawing so that the geometry can be had without it. The gizmo and handle helpers have
 * empty bodies.
 */
#include "effects/OrlDebug.h"

#include <charconv>

#include "effects/LookRotation.h"
#include "engine/DebugDraw.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"

namespace Orl {

engine::RaycastHit2D OrlDebug::RayCast(const engine::Vector2& origin,
                                       const engine::Vector2& direction, float distance,
                                       std::int32_t layerMask, const engine::Color& color,
                                       bool draw) {
  if (draw) {
    // The line shows the full reach asked for, whether or not the cast hits. The direction is used
    // as given, so (2, 0) with distance 3 draws 6 units.
    const engine::Vector2 end = origin + direction * distance;
    engine::DebugDraw::drawLine({origin, 0}, {end, 0}, color, 0);
  }
  return engine::Physics2D::raycast(origin, direction, distance, layerMask);
}

engine::RaycastHit OrlDebug::Raycast3D(const engine::Vector3& origin,
                                       const engine::Vector2& direction, float distance,
                                       std::int32_t layerMask, const engine::Color& color,
                                       bool draw) {
  const engine::Vector3 dir{direction, 0};
  if (draw) engine::DebugDraw::drawLine(origin, origin + dir * distance, color, 0);
  engine::RaycastHit hit;
  // Resetting the hit on a miss keeps anything the cast may have written to it from reaching the
  // caller.
  if (!engine::Physics::raycast(origin, dir, hit, distance, layerMask)) hit = {};
  return hit;
}

void OrlDebug::DebugLogTime(const std::string& message) {
  char buf[32];
  // to_chars adds no terminating zero, so the text is taken from buf up to r.ptr. It writes the
  // shortest form that reads back as the same float, which fits easily in 32 characters.
  const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(engine::Time::time()));
  engine::Log::info(std::string(buf, r.ptr) + " " + message);
}

std::array<engine::Vector3, 4> OrlDebug::ArrowHead(const engine::Vector3& origin,
                                                   const engine::Vector3& direction, float length,
                                                   float angle) {
  const engine::Quaternion look = lookRotation(direction);
  const engine::Vector3 back{0, 0, -1};
  const engine::Vector3 tip = origin + direction;
  const engine::Quaternion turns[4] = {
      engine::rotation::euler({0, angle, 0}), engine::rotation::euler({0, -angle, 0}),
      engine::rotation::euler({angle, 0, 0}), engine::rotation::euler({-angle, 0, 0})};
  std::array<engine::Vector3, 4> ends;
  // The product works from right to left: the backward vector is turned in the arrow's own frame
  // first, and look then carries it into the world. With length 0.2 and angle 35, each end lies
  // about 0.16 behind the tip and 0.11 to the side.
  for (int i = 0; i < 4; ++i) ends[i] = tip + look * turns[i] * back * length;
  return ends;
}

void OrlDebug::DebugDrawArrow(const engine::Vector3& origin, const engine::Vector3& direction,
                              const engine::Color& color) {
  // The length of direction is the length of the shaft, while the head keeps its fixed size
  // however long the arrow is.
  engine::DebugDraw::drawLine(origin, origin + direction, color, 0);
  for (const engine::Vector3& end :
       ArrowHead(origin, direction, kDebugArrowLength, kDebugArrowAngle))
    engine::DebugDraw::drawLine(origin + direction, end, color, 0);
}

void OrlDebug::GizmosDrawArrow(const engine::Vector3& /*origin*/,
                               const engine::Vector3& /*direction*/,
                               const engine::Color& /*color*/) {}

void OrlDebug::DrawGizmoPoint(const engine::Vector3& /*position*/, float /*size*/,
                              const engine::Color& /*color*/) {}

void OrlDebug::DrawHandlesBounds(const engine::Bounds& /*bounds*/, const engine::Color& /*color*/) {
}

}  // namespace Orl
