#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Bounds.h"
#include "engine/Values.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit.h"

namespace Orl {

// Development aids: ray casts that can draw themselves, arrows and a timed log line. Debug lines
// go to the engine's debug-line record; gizmos and handles exist only in the engine's editor,
// so outside it (here) they draw nothing.
class OrlDebug {
 public:
  static constexpr float kGizmoArrowLength = 3;
  static constexpr float kGizmoArrowAngle = 25;
  static constexpr float kDebugArrowLength = 0.2f;
  static constexpr float kDebugArrowAngle = 35;

  // 2D ray cast; with `draw`, first a debug line of direction x distance in that colour.
  static engine::RaycastHit2D RayCast(const engine::Vector2& origin,
                                      const engine::Vector2& direction, float distance,
                                      std::int32_t layerMask, const engine::Color& color,
                                      bool draw);
  // The same in 3D, the direction in the plane z = 0. The hit's collider is null on a miss.
  static engine::RaycastHit Raycast3D(const engine::Vector3& origin,
                                      const engine::Vector2& direction, float distance,
                                      std::int32_t layerMask, const engine::Color& color,
                                      bool draw);
  // Logs the game time, a space and the message.
  static void DebugLogTime(const std::string& message);
  // The line from `origin` along `direction` and an arrow head, as debug lines.
  static void DebugDrawArrow(const engine::Vector3& origin, const engine::Vector3& direction,
                             const engine::Color& color);
  static void GizmosDrawArrow(const engine::Vector3& origin, const engine::Vector3& direction,
                              const engine::Color& color);
  static void DrawGizmoPoint(const engine::Vector3& position, float size,
                             const engine::Color& color);
  static void DrawHandlesBounds(const engine::Bounds& bounds, const engine::Color& color);

  // Ends of the four lines of an arrow head from the tip (origin + direction): the backward
  // vector turned by +-angle degrees about the direction's own y and x axes, times length.
  static std::array<engine::Vector3, 4> ArrowHead(const engine::Vector3& origin,
                                                  const engine::Vector3& direction, float length,
                                                  float angle);
};

}  // namespace Orl
