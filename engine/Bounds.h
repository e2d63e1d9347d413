/*
 * Box arithmetic for containment, overlap and growth, storing only centre and half size: corners
 * are worked out on each call, and growing a box rebuilds both fields through setMinMax.
 */
#pragma once

#include <glm/common.hpp>

#include "engine/Values.h"

namespace engine {

// An axis-aligned box by centre and half size.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};

  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void setMinMax(const Vector3& lo, const Vector3& hi) {
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  bool contains(const Vector3& p) const {
    return glm::all(glm::greaterThanEqual(p, min())) && glm::all(glm::lessThanEqual(p, max()));
  }
  // Boxes that merely touch count as intersecting.
  bool intersects(const Bounds& o) const {
    return glm::all(glm::lessThanEqual(min(), o.max())) &&
           glm::all(glm::greaterThanEqual(max(), o.min()));
  }
  // A default box is a point at the origin, so the origin stays inside: growing one by (2,0,0)
  // gives centre (1,0,0) and extents (1,0,0).
  void encapsulate(const Vector3& p) { setMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void encapsulate(const Bounds& b) {
    setMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
  }
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
