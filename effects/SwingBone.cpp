/*
 * Makes a hierarchy of bones trail behind its own movement. start collects a bone from each child
 * and clears its IsRoot, so that the root alone drives the update. Each pass goes from parent to
 * child, because turning a parent also moves its children. The rotation and position saved in one
 * pass are what the next one lags behind.
 */
#include "effects/SwingBone.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {

bool same(const engine::Quaternion& a, const engine::Quaternion& b) {
  return glm::dot(a, b) > 0.999999f;
}

// The shortest rotation taking direction `from` to direction `to`.
engine::Quaternion fromTo(const engine::Vector3& from, const engine::Vector3& to) {
  const float lf = glm::length(from), lt = glm::length(to);
  // A vector this short has no usable direction, so the answer is no rotation (w comes first).
  if (lf < 1e-6f || lt < 1e-6f) return {1, 0, 0, 0};
  const engine::Vector3 a = from / lf, b = to / lt;
  const float d = glm::dot(a, b);
  if (d > 0.999999f) return {1, 0, 0, 0};
  // Opposite directions have a zero cross product, so a half turn about some perpendicular axis is
  // used: one from x, or from y when the vector lies along x.
  if (d < -0.999999f) {
    engine::Vector3 axis = glm::cross(engine::Vector3(1, 0, 0), a);
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(engine::Vector3(0, 1, 0), a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const engine::Vector3 c = glm::cross(a, b);
  // Normalizing yields the half-angle form: at 90 degrees d is 0 and c has length 1, giving 0.707
  // for both the cosine and the sine of 45.
  return glm::normalize(engine::Quaternion(1 + d, c.x, c.y, c.z));
}

}  // namespace

void SwingBone::start() {
  baseTransform = std::static_pointer_cast<engine::Transform>(transform()->shared_from_this());
  m_Bones.clear();
  for (std::size_t i = 0; i < transform()->childCount(); ++i) {
    engine::GameObject* child = transform()->getChild(i)->gameObject();
    auto bone = child->getComponent<SwingBone>();
    // A child that already has a bone keeps its own drag settings; only a bone added here copies
    // them.
    if (!bone) {
      bone = child->addComponent<SwingBone>();
      bone->drag = drag;
      bone->angelDrag = angelDrag;
    }
    bone->IsRoot = false;
    m_Bones.push_back(bone);
  }
}

void SwingBone::lateUpdate() {
  if (IsRoot) UpdateBone(static_cast<float>(engine::Time::deltaTime()));
}

void SwingBone::UpdateBone(float dt, int depth) {
  engine::Transform* t = transform();
  // Moves from the last rotation toward the present one: angelDrag 5 at dt 0.02 covers a tenth of
  // the way. The clamp stops a long frame from overshooting.
  if (!same(m_LastRot, engine::Quaternion(1, 0, 0, 0)))
    t->setRotation(glm::slerp(m_LastRot, t->rotation(), std::clamp(angelDrag * dt, 0.0f, 1.0f)));
  const engine::Quaternion current = t->rotation();
  if (!same(m_LastRot, current)) {
    const engine::Vector3 pos = t->position();
    const engine::Vector3 d = m_LastPos - pos;
    // A bone that has hardly moved, or whose last position is exactly zero, has nothing to trail
    // behind and just records its rotation.
    if (m_LastPos == engine::Vector3(0) || glm::dot(d, d) < 1e-10f) {
      m_LastRot = current;
    } else {
      const engine::Vector3 parent = t->parent() ? t->parent()->position() : engine::Vector3(0);
      // q swings the bone, as seen from its parent, back toward where it was last time. The slerp
      // below then returns part of the way, so a higher drag means less lag.
      const engine::Quaternion q = fromTo(pos - parent, m_LastPos - parent);
      m_LastRot = q * current;
      t->setRotation(glm::slerp(m_LastRot, current, std::clamp(drag * dt, 0.0f, 1.0f)));
    }
  }
  m_LastPos = t->position();
  // Bounds the recursion on deep hierarchies.
  if (depth >= kMaxDepth) return;
  for (auto& weak : m_Bones) {
    auto bone = weak.lock();
    if (!bone) continue;
    // Copied on every pass, so a parent with affectChild set overrides its children's own values,
    // and the flag itself spreads further down.
    if (affectChild) {
      bone->affectChild = affectChild;
      bone->drag = drag;
      bone->angelDrag = angelDrag;
    }
    bone->UpdateBone(dt, depth + 1);
  }
}
