#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "host/XDebug.h"

namespace Core {

// One instance of the component T for the whole run. Instance() finds it in the loaded scenes
// or makes an object "_sm_dont_<T>" for it; the holder survives scene loads, and a second T
// that awakes later destroys its own object.
//   class XCallbackLuaManager : public Core::PersistentSingleton<XCallbackLuaManager> { ... };
// A subclass that overrides awake() calls PersistentSingleton<T>::awake() first and does its
// own work only when isHolder().
template <class T>
class PersistentSingleton : public engine::ComponentOf<T> {
 public:
  static std::shared_ptr<T> Instance() {
    if (auto held = live()) return held;
    if (auto found = engine::findObjectOfType<T>()) {
      slot() = found;
      return found;
    }
    auto go = engine::GameObject::create(objectName());
    auto created = go->template addComponent<T>();
    if (slot().expired()) slot() = created;  // awake runs later on an inactive object
    return live();
  }

  // The instance if there is one; never creates.
  static std::shared_ptr<T> existing() { return live(); }

  static std::string objectName() { return "_sm_dont_" + std::string(T::staticTypeName()); }

  void awake() override {
    auto self = std::static_pointer_cast<T>(this->shared_from_this());
    auto held = live();
    if (!held) {
      slot() = self;
      engine::dontDestroyOnLoad(*this->gameObject());
    } else if (held != self) {
      engine::destroy(this->gameObject()->shared());
    }
  }

  bool isHolder() const { return live().get() == static_cast<const T*>(this); }

  virtual void clearInfo() {
    XDebug::Log("PersistentSingleton virtual clearInfo: " + objectName());
  }

 protected:
  PersistentSingleton() = default;
  PersistentSingleton(const PersistentSingleton& other) : engine::ComponentOf<T>(other) {}

 private:
  static std::weak_ptr<T>& slot() {
    static std::weak_ptr<T> s;
    return s;
  }
  static std::shared_ptr<T> live() {
    auto s = slot().lock();
    if (s && s->isDestroyed()) return nullptr;
    return s;
  }
};

}  // namespace Core
