/*
 * Builds scene objects, finds them, and keeps their active state in step with their parents. A
 * change of the active flag or of the place in the tree leads to refreshActive(), which updates
 * one object, runs its components' hooks through the Engine, then goes down to the children. Hooks
 * may call back into this code at any point, so the walks work on copies held in per-thread
 * stacks.
 */
#include "engine/GameObject.h"

#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"

namespace engine {

GameObject::GameObject(std::string name, PassKey) : Object(std::move(name)) {}

// Others may still hold a component, and the Engine keeps raw pointers to them, so both links are
// cut before the object's memory goes.
GameObject::~GameObject() {
  for (auto& c : components_) {
    Engine::instance().forgetComponent(*c);
    c->gameObject_ = nullptr;
    c->destroyed_ = true;
  }
  destroyed_ = true;
}

// The Transform goes into components_ directly, since attach() refuses one.
std::shared_ptr<GameObject> GameObject::createDetached(std::string name) {
  auto go = std::make_shared<GameObject>(std::move(name), PassKey());
  go->transform_ = std::make_shared<Transform>();
  go->transform_->gameObject_ = go.get();
  go->transform_->awoken_ = true;
  go->components_.push_back(go->transform_);
  return go;
}

// The object joins the scene before it is activated, so hooks run with it in place.
std::shared_ptr<GameObject> GameObject::create(std::string name) {
  auto go = createDetached(std::move(name));
  SceneManager::activeScene().addRoot(go);
  go->refreshActive(true);
  return go;
}

// A plain name matches at any depth. A path must start at a root: "Canvas/Panel/Button" looks for
// a root "Canvas", then asks its Transform for "Panel/Button". If that is missing or inactive, the
// search goes on with the next root.
std::shared_ptr<GameObject> GameObject::find(std::string_view nameOrPath) {
  const auto slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  for (Scene* scene : SceneManager::loadedScenes()) {
    for (const auto& root : scene->rootGameObjects()) {
      if (slash == std::string_view::npos) {
        std::shared_ptr<GameObject> found;
        root->visit(false, [&](const GameObject& go) {
          if (go.name() != nameOrPath || go.isDestroyed()) return false;
          found = const_cast<GameObject&>(go).shared();
          return true;
        });
        if (found) return found;
      } else if (root->name() == first && root->activeInHierarchy()) {
        Transform* t = root->transform().find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject()->shared();
      }
    }
  }
  return nullptr;
}

// Only roots carry scene_, hence the climb.
Scene* GameObject::scene() const {
  const GameObject* go = this;
  while (go->transform_->parent()) go = go->transform_->parent()->gameObject();
  return go->scene_;
}

// For a root, being in a scene stands in for an active parent, so a detached tree stays inactive.
bool GameObject::parentActive() const {
  if (Transform* p = transform_->parent()) return p->gameObject()->activeInHierarchy();
  return scene_ != nullptr;
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  // The flag is recorded even for an object awaiting destruction, but its hooks no longer run.
  if (isDestroyPending()) return;
  refreshActive(parentActive());
}

// Outside the visit() template, so that all its instantiations share one stack per thread.
GameObject::WalkFrames& GameObject::walkFrames() {
  thread_local WalkFrames frames;
  return frames;
}

bool GameObject::refreshActiveSelf(bool parentIsActive) {
  const bool now = parentIsActive && activeSelf_ && !destroyed_;
  if (now == activeInHierarchy_) return false;
  // Set before the hooks run, so they see the new state and a nested refresh compares against it.
  activeInHierarchy_ = now;
  Engine& engine = Engine::instance();
  // Hooks may add or remove components and children, so work on copies; the copies live in
  // one scratch stack per thread (nested calls stack up) so that switching a tree on and off,
  // which pools do all the time, allocates nothing.
  thread_local std::vector<std::shared_ptr<Component>> componentScratch;
  const std::size_t firstComponent = componentScratch.size();
  componentScratch.insert(componentScratch.end(), components_.begin(), components_.end());
  const std::size_t lastComponent = componentScratch.size();
  // Indexed, not iterated: a nested call may grow the scratch vector and move its storage.
  for (std::size_t i = firstComponent; i < lastComponent; ++i) {
    Component* c = componentScratch[i].get();
    // An earlier hook may have taken this component off the object.
    if (c->gameObject_ != this) continue;
    if (now)
      engine.activateComponent(*c);
    else
      engine.disableComponent(*c);
    if (!now) c->stopRoutines();
  }
  componentScratch.resize(firstComponent);
  return true;
}

void GameObject::refreshActive(bool parentIsActive) {
  if (!refreshActiveSelf(parentIsActive)) return;
  // Then the children as they were before the hooks ran, depth first, without recursion. Each
  // frame is an object and the range of its children's copies in the scratch stack.
  struct Frame {
    GameObject* object;
    std::size_t begin, next, end;
  };
  thread_local std::vector<std::shared_ptr<GameObject>> childScratch;
  thread_local std::vector<Frame> frames;
  const std::size_t childBase = childScratch.size();
  const std::size_t frameBase = frames.size();
  auto push = [&](GameObject* go) {
    const std::size_t first = childScratch.size();
    childScratch.insert(childScratch.end(), go->transform_->children_.begin(),
                        go->transform_->children_.end());
    frames.push_back({go, first, first, childScratch.size()});
  };
  push(this);
  while (frames.size() > frameBase) {
    Frame& f = frames.back();
    if (f.next == f.end) {
      childScratch.resize(f.begin);
      frames.pop_back();
      continue;
    }
    // Copied out now, because hooks run below may push to the same stack and leave the reference f
    // dangling.
    GameObject* parent = f.object;
    GameObject* child = childScratch[f.next++].get();
    // Skips a child that a hook has moved to another parent.
    if (child->transform_->parent_ != parent->transform_.get()) continue;
    // Goes down only where the state changed: a child switched off by its own flag stays off, and
    // so does everything below it.
    if (child->refreshActiveSelf(parent->activeInHierarchy_)) push(child);
  }
  childScratch.resize(childBase);
}

std::shared_ptr<Component> GameObject::addComponent(std::string_view typeName) {
  auto c = ComponentRegistry::instance().create(typeName);
  if (!c) {
    Log::error("cannot add component: unknown type " + std::string(typeName));
    return nullptr;
  }
  if (!attach(c)) return nullptr;
  return c;
}

// Refuses null, a component that already has an owner, and an object awaiting destruction without
// a log line. On an inactive object the component is only stored, and is activated when the object
// becomes active.
bool GameObject::attach(const std::shared_ptr<Component>& component) {
  if (!component || component->gameObject_ || isDestroyPending()) return false;
  if (dynamic_cast<Transform*>(component.get())) {
    Log::error("cannot add a second Transform to " + name());
    return false;
  }
  // The owner and the list entry are set first, so awake can already reach the object and its
  // components.
  component->gameObject_ = this;
  components_.push_back(component);
  if (activeInHierarchy_) Engine::instance().activateComponent(*component);
  return true;
}

std::shared_ptr<Component> GameObject::getComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->typeName() == typeName) return c;
  return nullptr;
}

// Moves the whole tree, since only roots belong to a scene. An object in no scene, or already
// among the survivors, is left as it is.
void dontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->transform().parent()) root = root->transform().parent()->gameObject();
  Scene* from = root->scene();
  Scene& survivors = SceneManager::survivorsScene();
  if (!from || from == &survivors) return;
  // This pointer keeps the root alive while neither scene owns it.
  auto held = from->removeRoot(*root);
  if (held) survivors.addRoot(std::move(held));
}

}  // namespace engine
