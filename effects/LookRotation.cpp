/*
 * Builds three perpendicular unit axes with cross products and converts them to a quaternion.
 */
#include "effects/LookRotation.h"

engine::Quaternion lookRotation(const engine::Vector3& forward, const engine::Vector3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return engine::Quaternion(1, 0, 0, 0);
  const engine::Vector3 z = glm::normalize(forward);
  engine::Vector3 x = glm::cross(up, z);
  // For forward and up both (0, 1, 0), this gives x = (0, 0, 1).
  if (glm::dot(x, x) < 1e-12f) x = glm::cross(engine::Vector3(1, 0, 0), z);  // up along forward
  x = glm::normalize(x);
  const engine::Vector3 y = glm::cross(z, x);
  return glm::quat_cast(glm::mat3(x, y, z));
}
