/*
 * Keeps the object tree and the world values derived from it. A parent owns its children through
 * shared pointers, a scene's list holds the roots, and parent_ is a plain pointer back up. Changes
 * to local values or to the parent go through moved(), which marks the subtree stale; reads go
 * through composeWorld(), which recomputes just the stale part of the path to the root. Both rely
 * on one rule: everything below a stale object is stale too. The walks use loops with explicit
 * stacks, so a deep tree does not use up the call stack.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "engine/GameObject.h"
#include "engine/HierarchyVersion.h"
#include "engine/Scene.h"

namespace engine {

std::uint64_t Transform::steps_ = 0;

// Each `go` is released at the end of its turn with an empty child list, so the destructor that
// runs then finds nothing to do.
Transform::~Transform() {
  // A deep tree is released without recursing: each object's children are taken from it
  // before it goes, so no destructor reaches the next level.
  std::vector<std::shared_ptr<GameObject>> pending = std::move(children_);
  children_.clear();
  while (!pending.empty()) {
    std::shared_ptr<GameObject> go = std::move(pending.back());
    pending.pop_back();
    Transform& t = *go->transform_;
    // Cleared before the count is checked, because a child that lives on must not point at the
    // parent being destroyed.
    t.parent_ = nullptr;
    if (go.use_count() > 1) {  // held elsewhere: a root now, with its children
      // Its world values were composed through the lost parent, so they have to be composed again.
      t.moved();
      continue;
    }
    for (auto& child : t.children_) pending.push_back(std::move(child));
    // The moves left null pointers in this list, which the child's own destructor would otherwise
    // follow.
    t.children_.clear();
  }
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// True for the object itself as well. For a childless object placed under a parent 1000 levels
// deep, the downward walk ends in the first round and the answer is false after one step.
bool Transform::isAncestorOf(const Transform& candidate) const {
  // Up from the candidate and down through this subtree (one object at a time, depth first),
  // a step of each in turn: whichever walk ends first gives the answer.
  thread_local std::vector<std::pair<const Transform*, std::size_t>> below;
  // The vector outlives the call, so only the entries from base upward belong to this walk.
  const std::size_t base = below.size();
  below.emplace_back(this, 0);
  const Transform* up = &candidate;
  bool found = false;
  for (;;) {
    if (up == this) {
      found = true;
      break;
    }
    // The upward walk has passed the root without meeting this object.
    if (!up) break;
    up = up->parent_;
    ++steps_;
    const Transform* next = nullptr;
    while (below.size() > base && !next) {
      // Each entry holds an object and the index of its next child; i is advanced in place, so the
      // walk resumes there after a child's subtree is done.
      auto& [t, i] = below.back();
      if (i < t->children_.size())
        next = t->children_[i++]->transform_.get();
      else
        below.pop_back();
    }
    if (!next) break;  // the whole subtree, and the candidate is not in it
    if (next == &candidate) {
      found = true;
      break;
    }
    below.emplace_back(next, 0);
  }
  below.resize(base);
  return found;
}

// Reached through moved() only when this object is fresh; a stale one already has a stale subtree.
void Transform::markWorldStale() {
  worldStale_ = true;
  thread_local std::vector<Transform*> stack;
  const std::size_t base = stack.size();
  for (const auto& child : children_) stack.push_back(child->transform_.get());
  while (stack.size() > base) {
    Transform* t = stack.back();
    stack.pop_back();
    ++steps_;
    // Everything below it is stale already, so its children are not pushed.
    if (t->worldStale_) continue;
    t->worldStale_ = true;
    for (const auto& child : t->children_) stack.push_back(child->transform_.get());
  }
}

// Const because only the mutable cached values change.
void Transform::composeWorld() const {
  if (!worldStale_) return;
  // The stale ones from here up to the first fresh ancestor, composed from the top down.
  thread_local std::vector<const Transform*> chain;
  const std::size_t base = chain.size();
  // Stopping at the first fresh object is enough, since a fresh object cannot have a stale
  // ancestor.
  for (const Transform* t = this; t && t->worldStale_; t = t->parent_) chain.push_back(t);
  // Runs from the topmost entry down, so each parent is fresh before its child reads it. With a
  // fresh root A, its child B and this object below B, the chain is {this, B}: B is composed from
  // A, then this from B.
  for (std::size_t i = chain.size(); i-- > base;) {
    const Transform* t = chain[i];
    ++steps_;
    if (const Transform* p = t->parent_) {
      t->worldMatrix_ = p->worldMatrix_ * t->localMatrix();
      // Normalized so that rounding errors do not build up level by level.
      t->worldRotation_ = glm::normalize(p->worldRotation_ * t->localRotation_);
      // Multiplied axis by axis: a parent scale of (1, 2, 1) and a local one of (3, 1, 1) give (3,
      // 2, 1).
      t->worldScale_ = p->worldScale_ * t->localScale_;
    } else {
      t->worldMatrix_ = t->localMatrix();
      t->worldRotation_ = t->localRotation_;
      t->worldScale_ = t->localScale_;
    }
    t->worldStale_ = false;
  }
  chain.resize(base);
}

// The walk starts at this object, so it counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform* Transform::getChild(std::size_t i) const {
  return i < children_.size() ? &children_[i]->transform() : nullptr;
}

// An empty path gives this object, and empty parts are skipped, so "/Panel//Button" equals
// "Panel/Button". Each part takes the first child of that name that is not destroyed, without
// going back: if that "Panel" has no "Button", a second "Panel" is not tried.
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

// Also 0 when there is no object or no list to look in, so 0 alone does not prove that it comes
// first.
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
  // Takes over the ownership, so that erasing the emptied slot does not release the object.
  auto held = std::move(*it);
  list->erase(it);
  HierarchyVersion::bump();
  // The index counts positions after the removal: in {A, B, C}, moving A to 2 leaves {B, C} and
  // gives {B, C, A}. A negative or too large index means last.
  const int size = static_cast<int>(list->size());
  if (index < 0 || index > size) index = size;
  list->insert(list->begin() + index, std::move(held));
}

// Drops the owner's pointer to the object, so the caller must hold another one, or the object
// could be destroyed before parent_ is cleared. A root's world values equal its local ones, so
// leaving the scene's list makes nothing stale.
void Transform::detachFromParent() {
  GameObject* go = gameObject();
  if (!go) return;
  HierarchyVersion::bump();
  if (parent_) {
    // From the back: the child added last is the one most often moved on.
    auto& list = parent_->children_;
    for (std::size_t i = list.size(); i-- > 0;) {
      if (list[i].get() == go) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    parent_ = nullptr;
    moved();
  } else if (go->scene_) {
    go->scene_->removeRoot(*go);
  }
}

bool Transform::setParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  // Setting the same parent again succeeds without touching the sibling order.
  if (!go || newParent == parent_) return newParent == parent_;
  if (newParent && isAncestorOf(*newParent)) return false;
  // World values are read before the detach, which changes what they are composed from.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  Scene* oldScene = newParent ? nullptr : go->scene();

  std::shared_ptr<GameObject> self = go->shared();  // keeps it alive between the two lists
  detachFromParent();
  HierarchyVersion::bump();
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(self);
    // Needed for a former root, which detachFromParent() does not mark: the new parent changes its
    // world values and may be stale itself.
    moved();
  } else if (oldScene) {
    oldScene->addRoot(self);
  }

  if (worldPositionStays) {
    setPosition(worldPos);
    setRotation(worldRot);
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1, 1, 1);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    // A world scale of 6 under a parent scale of 2 gives a local 3. Where the parent's scale is 0
    // no local value could restore the old one, and 0 is stored.
    localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)};
    moved();
  }
  go->refreshActive(go->parentActive());
  return true;
}

// Applied to a point, the scale comes first, then the rotation, then the move: with scale 2, no
// rotation and position (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
Matrix4x4 Transform::localMatrix() const {
  Matrix4x4 m = glm::translate(Matrix4x4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
  composeWorld();
  return worldMatrix_;
}

// The inverse is not kept: each call computes it again.
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::transformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

// Only the parent's matrix is needed, so this object may stay stale.
Vector3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
  moved();
}

Quaternion Transform::rotation() const {
  composeWorld();
  return worldRotation_;
}

void Transform::setRotation(const Quaternion& world) {
  // World is parent times local, so the parent's inverse goes on the left: under a parent turned
  // 30 degrees about Y, a world turn of 90 about Y is stored as 60.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
  moved();
}

Vector3 Transform::lossyScale() const {
  composeWorld();
  return worldScale_;
}

// The local form turns delta by the world rotation but does not scale it, so a length of 1 moves
// the object 1 world unit whatever its parents' scale.
void Transform::translate(const Vector3& delta, bool inWorld) {
  if (inWorld)
    setPosition(position() + delta);
  else
    setPosition(position() + transformDirection(delta));
}

// The side of the product chooses the axes: q on the left turns about the world axes, q on the
// right about the object's own.
void Transform::rotate(const Vector3& degrees, bool inWorld) {
  const Quaternion q = rotation::euler(degrees);
  if (inWorld)
    setRotation(q * rotation());
  else
    setLocalRotation(localRotation_ * q);
}

}  // namespace engine
