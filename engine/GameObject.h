#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class Scene;
class Transform;

// An object of a scene: a name, tag, layer, active flag, a Transform and components.
// Owned by its scene (roots) or its parent's Transform (children).
class GameObject final : public Object {
 public:
  // A new active object at the root of the active scene.
  static std::shared_ptr<GameObject> create(std::string name = "GameObject");
  // The first active object with this name, or at this path ("Canvas/Panel/Button"), in the
  // loaded scenes; null when none.
  static std::shared_ptr<GameObject> find(std::string_view nameOrPath);

  ~GameObject() override;

  std::shared_ptr<GameObject> shared() {
    return std::static_pointer_cast<GameObject>(shared_from_this());
  }
  std::weak_ptr<GameObject> weak() { return shared(); }

  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself, every parent active, and in a loaded scene.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() const { return *transform_; }
  // The scene this object's root belongs to; null while not in a scene.
  Scene* scene() const;

  // Adds a new T (default-constructed). Awake runs now if the object is active in the hierarchy.
  template <class T>
  std::shared_ptr<T> addComponent() {
    auto c = std::make_shared<T>();
    if (!attach(c)) return nullptr;
    return c;
  }
  // Adds a component by its registered type name; null (and an error line) for unknown names.
  std::shared_ptr<Component> addComponent(std::string_view typeName);
  // Attaches a component made elsewhere (e.g. by the component registry); false if refused.
  bool attach(const std::shared_ptr<Component>& component);

  template <class T>
  std::shared_ptr<T> getComponent() const {
    for (const auto& c : components_)
      if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
    return nullptr;
  }
  std::shared_ptr<Component> getComponent(std::string_view typeName) const;
  template <class T>
  std::vector<std::shared_ptr<T>> getComponents() const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& c : components_)
      if (auto t = std::dynamic_pointer_cast<T>(c)) out.push_back(std::move(t));
    return out;
  }
  // This object first, then its children depth first; inactive objects only when asked.
  template <class T>
  std::shared_ptr<T> getComponentInChildren(bool includeInactive = false) const {
    std::shared_ptr<T> found;
    visit(includeInactive, [&](const GameObject& go) {
      found = go.getComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<std::shared_ptr<T>> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<std::shared_ptr<T>> out;
    visit(includeInactive, [&](const GameObject& go) {
      for (auto& t : go.getComponents<T>()) out.push_back(std::move(t));
      return false;
    });
    return out;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Walks this object and its descendants (depth first, sibling order) until `fn` returns true.
  template <class Fn>
  bool visit(bool includeInactive, Fn&& fn) const;

  // Not in any scene: built by the scene loader, attached when complete.
  static std::shared_ptr<GameObject> createDetached(std::string name);
  // Sets the active flag without running hooks (for objects not yet in a scene).
  void setActiveFlag(bool active) { activeSelf_ = active; }
  // After being placed in a scene or under a parent: runs awake/onEnable as the new state asks.
  void refreshActiveFromScene() { refreshActive(parentActive()); }

 private:
  struct PassKey {
    explicit PassKey() = default;
  };

 public:
  // Use create() or createDetached(); the key keeps objects without a Transform from existing.
  GameObject(std::string name, PassKey);

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneManager;
  friend class Scene;

  using WalkFrames = std::vector<std::pair<const Transform*, std::size_t>>;
  // Restores the shared walk stack to where a walk found it, however the walk ends.
  struct WalkScope {
    explicit WalkScope(WalkFrames& f) : frames(f), base(f.size()) {}
    ~WalkScope() { frames.resize(base); }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
    WalkFrames& frames;
    std::size_t base;
  };
  static WalkFrames& walkFrames();

  // Brings activeInHierarchy up to date below a parent of the given state; runs the hooks.
  void refreshActive(bool parentActive);
  // The same for this object alone; false when its state did not change.
  bool refreshActiveSelf(bool parentActive);
  bool parentActive() const;

  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Scene* scene_ = nullptr;  // set on roots only
  std::shared_ptr<Transform> transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

// Keeps a root object (its root, for a child) across scene loads.
void dontDestroyOnLoad(GameObject& object);

}  // namespace engine

#include "engine/Transform.h"

namespace engine {

template <class Fn>
bool GameObject::visit(bool includeInactive, Fn&& fn) const {
  if (!includeInactive && !activeInHierarchy_) return false;
  if (fn(*this)) return true;
  // Depth first without recursion, so a deep tree costs memory, not stack. The frames (a parent
  // and its next child) share one stack per thread; a walk started inside `fn` stacks on top.
  WalkFrames& frames = walkFrames();
  const WalkScope scope(frames);
  frames.emplace_back(transform_.get(), 0);
  while (frames.size() > scope.base) {
    const Transform* t = frames.back().first;
    const std::size_t i = frames.back().second++;
    if (i >= t->childCount()) {
      frames.pop_back();
      continue;
    }
    const GameObject* child = t->getChild(i)->gameObject();
    if (!includeInactive && !child->activeInHierarchy_) continue;
    if (fn(*child)) return true;
    frames.emplace_back(child->transform_.get(), 0);
  }
  return false;
}

}  // namespace engine
