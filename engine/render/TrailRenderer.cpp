/*
 * Keeps trail points in a queue, oldest first: expired ones leave at the front, new ones join at
 * the back.
 */
#include "engine/render/TrailRenderer.h"

#include <glm/geometric.hpp>

#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

void TrailRenderer::lateUpdate() {
  const double now = Time::time();
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  // Expiry has already run, so a trail that stops emitting still shrinks away.
  if (!emitting || !transform()) return;
  const Vector3 p = transform()->position();
  if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance)
    points_.push_back({p, now});
}

Vector3 TrailRenderer::getPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[static_cast<std::size_t>(index)].position
                                               : Vector3(0);
}

}  // namespace engine
