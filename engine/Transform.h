#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"

namespace engine {

class GameObject;

// Position, rotation and scale of an object, and its place in the hierarchy. Every GameObject has
// exactly one, made with it. World values are composed through the parents: world = parent * local.
class Transform final : public ComponentOf<Transform> {
 public:
  Transform() = default;
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  ~Transform() override;

  Transform* parent() const { return parent_; }
  Transform* root();
  // Moves this object under `parent` (null: to the root of its scene), as the last sibling.
  // With worldPositionStays the world position, rotation and scale are kept; otherwise the local
  // ones. Refused (false) when `parent` is this object or one of its descendants.
  bool setParent(Transform* parent, bool worldPositionStays = true);
  bool isChildOf(const Transform& ancestor) const;

  std::size_t childCount() const { return children_.size(); }
  // The i-th child in sibling order; null when out of range.
  Transform* getChild(std::size_t i) const;
  // A descendant by path of child names ("Panel/Button"); null when none.
  Transform* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling() { setSiblingIndex(-1); }

  const Vector3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vector3& p) {
    if (p == localPosition_) return;  // layout places rectangles again and again
    localPosition_ = p;
    moved();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    moved();
  }
  const Vector3& localScale() const { return localScale_; }
  void setLocalScale(const Vector3& s) {
    localScale_ = s;
    moved();
  }
  Vector3 localEulerAngles() const { return rotation::eulerAngles(localRotation_); }
  void setLocalEulerAngles(const Vector3& degrees) {
    localRotation_ = rotation::euler(degrees);
    moved();
  }

  Vector3 position() const;
  void setPosition(const Vector3& world);
  Quaternion rotation() const;
  void setRotation(const Quaternion& world);
  Vector3 eulerAngles() const { return rotation::eulerAngles(rotation()); }
  void setEulerAngles(const Vector3& degrees) { setRotation(rotation::euler(degrees)); }
  // World scale, ignoring any skew from rotated non-uniform parents.
  Vector3 lossyScale() const;

  Matrix4x4 localMatrix() const;
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 transformPoint(const Vector3& local) const;
  Vector3 inverseTransformPoint(const Vector3& world) const;
  // Directions: rotation only.
  Vector3 transformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 inverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
  }
  Vector3 forward() const { return transformDirection({0, 0, 1}); }
  Vector3 right() const { return transformDirection({1, 0, 0}); }
  Vector3 up() const { return transformDirection({0, 1, 0}); }

  // Objects looked at so far by the hierarchy's own bookkeeping (composing world values,
  // marking them stale, checking a new parent): a count that shows what moving and reading
  // objects cost, independent of the clock.
  static std::uint64_t bookkeepingSteps() { return steps_; }

  void translate(const Vector3& delta, bool inWorld = false);
  // Rotates by Euler angles, about the local axes or the world axes.
  void rotate(const Vector3& degrees, bool inWorld = false);

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneManager;

  void detachFromParent();
  // Whether `candidate` is this object or below it; costs the lesser of the candidate's depth
  // and the size of this subtree, so that adding a fresh child under a deep one stays cheap.
  bool isAncestorOf(const Transform& candidate) const;
  // The world values are kept once composed; a change of the local values or of the parent
  // marks this object and everything below it stale. A stale object's descendants are all stale,
  // so marking stops at the first one that already is.
  void moved() {
    if (!worldStale_) markWorldStale();
  }
  void markWorldStale();
  void composeWorld() const;

  Transform* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;  // the children are owned here
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4x4 worldMatrix_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 worldScale_{1, 1, 1};
  mutable bool worldStale_ = true;
  static std::uint64_t steps_;
};

}  // namespace engine
