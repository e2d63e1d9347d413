/*
 * Keeps objects in a tree and derives world placement from it. Only local position, rotation and
 * scale are stored; world getters walk up parent_ on request, and world setters convert back into
 * the parent's space. Child lists own their objects while parent_ is a bare pointer, and an object
 * without a parent is listed in its scene's roots, so list and pointer must change together.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/HierarchyVersion.h"
#include "engine/Scene.h"

namespace engine {

Transform::~Transform() = default;

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// The walk starts at this object, so it counts as its own child. setParent() relies on that to
// refuse itself and its descendants with one test.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform* Transform::getChild(std::size_t i) const {
  return i < children_.size() ? &children_[i]->transform() : nullptr;
}

// Resolves one name per level: "Panel/Button" finds Panel, then looks for Button in it. The first
// live match is final; a later sibling of the same name is not tried. Empty parts are skipped, so
// an empty path yields this object.
Transform* Transform::find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (const auto& child : t->children_) {
      if (child->name() == part && !child->isDestroyed()) {
        next = &child->transform();
        break;
      }
    }
    if (!next) return nullptr;
    t = next;
  }
  return const_cast<Transform*>(t);
}

int Transform::siblingIndex() const {
  GameObject* go = gameObject();
  if (!go) return 0;
  const std::vector<std::shared_ptr<GameObject>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (Scene* s = go->scene()) {
    list = &s->roots_;
  }
  if (!list) return 0;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == go) return static_cast<int>(i);
  return 0;
}

void Transform::setSiblingIndex(int index) {
  GameObject* go = gameObject();
  if (!go) return;
  std::vector<std::shared_ptr<GameObject>>* list = nullptr;
  if (parent_) {
    list = &parent_->children_;
  } else if (Scene* s = go->scene()) {
    list = &s->roots_;
  }
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == go; });
  if (it == list->end()) return;
  // Keeps the object, and with it this transform, alive while no list owns it.
  auto held = std::move(*it);
  list->erase(it);
  HierarchyVersion::bump();
  const int size = static_cast<int>(list->size());
  // The index counts places after the removal: in A B C D, moving A to 2 gives B C A D. Negative
  // or too large means the end.
  if (index < 0 || index > size) index = size;
  list->insert(list->begin() + index, std::move(held));
}

// Erasing the list entry can drop the last owner, so a caller that goes on using the object must
// hold a reference, as setParent() does.
void Transform::detachFromParent() {
  GameObject* go = gameObject();
  if (!go) return;
  HierarchyVersion::bump();
  if (parent_) {
    auto& list = parent_->children_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == go; }),
               list.end());
    parent_ = nullptr;
  } else if (go->scene_) {
    go->scene_->removeRoot(*go);
  }
}

bool Transform::setParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  if (!go || newParent == parent_) return newParent == parent_;
  if (newParent && newParent->isChildOf(*this)) return false;
  // Read before detaching, because these getters go through the old parent_.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  Scene* oldScene = go->scene();

  std::shared_ptr<GameObject> self = go->shared();  // keeps it alive between the two lists
  detachFromParent();
  HierarchyVersion::bump();
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(self);
  } else if (oldScene) {
    oldScene->addRoot(self);
  }

  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1, 1, 1);
    // A zero parent scale cannot be divided out, so that axis becomes 0. Otherwise world scale 6
    // under parent scale 2 gives local 3.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)};
  }
  go->refreshActive(go->parentActive());
  return true;
}

Matrix4x4 Transform::localMatrix() const {
  Matrix4x4 m = glm::translate(Matrix4x4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
  return parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::transformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

// The local position is already in the parent's space, so this object's own rotation and scale
// play no part.
Vector3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quaternion& world) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

// A local delta is turned by the world rotation but not scaled, so its length is in world units.
void Transform::translate(const Vector3& delta, bool inWorld) {
  if (inWorld)
    setPosition(position() + delta);
  else
    setPosition(position() + transformDirection(delta));
}

// The side of the product picks the axes: q on the left turns about the world's, on the right
// about the object's own.
void Transform::rotate(const Vector3& degrees, bool inWorld) {
  const Quaternion q = rotation::euler(degrees);
  if (inWorld)
    setRotation(q * rotation());
  else
    localRotation_ = glm::normalize(localRotation_ * q);
}

}  // namespace engine
