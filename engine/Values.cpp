#include "engine/Values.h"

#include <algorithm>
#include <cmath>

namespace engine::rotation {

namespace {

float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

Quaternion euler(const Vector3& degrees) {
  const Vector3 r = glm::radians(degrees);
  const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
  // Applied to a vector right to left: z first, then x, then y.
  return qy * qx * qz;
}

Vector3 eulerAngles(const Quaternion& qIn) {
  const Quaternion q = glm::normalize(qIn);
  // Rotation matrix M = Ry * Rx * Rz; read the angles back from its entries.
  const glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  const float m12 = m[2][1];  // row 1, col 2 = -sin(x)
  float x, y, z;
  const float sx = -m12;
  if (std::fabs(sx) < 0.9999999f) {
    x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);  // row0 col2, row2 col2
    z = std::atan2(m[0][1], m[1][1]);  // row1 col0, row1 col1
  } else {
    // Gimbal lock: x is +-90 degrees, fold the z turn into y.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quaternion angleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

}  // namespace engine::rotation
