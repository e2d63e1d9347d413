/*
 * Rays in three and two dimensions whose constructors scale the direction to length 1, so getPoint
 * takes a true distance. A direction of (0, 3, 4) becomes (0, 0.6, 0.8), and getPoint(5) is the
 * origin plus (0, 3, 4). The fields are public, and a direction assigned later is not normalised.
 */
#pragma once

#include <glm/geometric.hpp>

#include "engine/Values.h"

namespace engine {

// A half-line: an origin and a unit direction (normalised on construction; a zero direction
// stays zero).
struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};

  Ray() = default;
  Ray(const Vector3& o, const Vector3& d) : origin(o), direction(normalised(d)) {}
  Vector3 getPoint(float distance) const { return origin + direction * distance; }

 private:
  static Vector3 normalised(const Vector3& d) {
    const float len = glm::length(d);
    // The test avoids dividing by zero, which would fill the direction with NaN.
    return len > 0 ? d / len : Vector3(0, 0, 0);
  }
};

struct Ray2D {
  Vector2 origin{0, 0};
  Vector2 direction{1, 0};

  Ray2D() = default;
  Ray2D(const Vector2& o, const Vector2& d) : origin(o), direction(normalised(d)) {}
  Vector2 getPoint(float distance) const { return origin + direction * distance; }

 private:
  static Vector2 normalised(const Vector2& d) {
    const float len = glm::length(d);
    return len > 0 ? d / len : Vector2(0, 0);
  }
};

}  // namespace engine
