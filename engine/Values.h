#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Value types of the engine. Coordinates are left-handed with y up; angles at the API are degrees.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // glm stores (w, x, y, z); construct with Quaternion(w, x, y, z)
using Matrix4x4 = glm::mat4;

// RGBA in 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  bool operator==(const Color&) const = default;
};

// Axis-aligned rectangle (position of the lower-left corner and size), e.g. the screen's safe area.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

namespace rotation {

// The rotation that turns z degrees about z, then x degrees about x, then y degrees about y.
Quaternion euler(const Vector3& degrees);
// The Euler angles (degrees, each in [0, 360)) of a rotation, inverse of euler().
Vector3 eulerAngles(const Quaternion& q);
// Rotation by `degrees` about `axis` (need not be normalised).
Quaternion angleAxis(float degrees, const Vector3& axis);

}  // namespace rotation

}  // namespace engine
