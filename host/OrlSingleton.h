#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

namespace Orl {

// One component T per scene: Instance() finds it or makes a new object for it; the newest
// one to awake takes the slot. Nothing survives scene loads on its account.
template <class T>
class Singleton : public engine::ComponentOf<T> {
 public:
  static std::shared_ptr<T> Instance() {
    auto s = slot().lock();
    if (s && !s->isDestroyed()) return s;
    if (auto found = engine::findObjectOfType<T>()) {
      slot() = found;
      return found;
    }
    auto go = engine::GameObject::create("New Game Object");
    auto created = go->template addComponent<T>();
    slot() = created;
    return created;
  }

  void awake() override { slot() = std::static_pointer_cast<T>(this->shared_from_this()); }

 protected:
  Singleton() = default;
  Singleton(const Singleton& other) : engine::ComponentOf<T>(other) {}

 private:
  static std::weak_ptr<T>& slot() {
    static std::weak_ptr<T> s;
    return s;
  }
};

// One plain T for the process, made with its parameterless constructor on first use.
template <class T>
class SingletonClass {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }
};

}  // namespace Orl
