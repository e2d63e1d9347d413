#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;

// Per-frame hooks a component takes part in. Only those a component uses cost anything per frame.
enum Hook : std::uint8_t {
  kHookUpdate = 1 << 0,
  kHookLateUpdate = 1 << 1,
  kHookFixedUpdate = 1 << 2,
  kHookAll = kHookUpdate | kHookLateUpdate | kHookFixedUpdate,
};

// A behaviour attached to a GameObject. Lifecycle (driven by the engine):
//   awake      once, when added to an object active in the hierarchy, or when first activated;
//   onEnable   each time it becomes enabled and active in the hierarchy;
//   start      once, before its first update (at the start of the next update phase);
//   update / lateUpdate / fixedUpdate   while enabled and active;
//   onDisable  each time it stops being enabled and active, and before onDestroy;
//   onDestroy  once, at the end of the frame in which it (or its object) was destroyed,
//              if it had been awoken.
// Derive through ComponentOf<T> to get typeName() and the hook mask for free.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationFocus(bool /*focused*/) {}
  virtual void onApplicationPause(bool /*paused*/) {}

  // A fresh copy of this component's fields (not attached, not awoken); null when the type
  // cannot be copied. Used by instantiate(GameObject).
  virtual std::shared_ptr<Component> clone() const { return nullptr; }

  // Class name without namespace, e.g. "CsMain".
  virtual std::string_view typeName() const { return "Component"; }

  // The owning object; null once the component has been removed or its object is gone.
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Awake has run.
  bool awoken() const { return awoken_; }
  // Start has run.
  bool started() const { return started_; }

  // Runs `routine` now up to its first wait; the engine resumes it each frame after update.
  // Routines stop when the component is destroyed or its object deactivated.
  void startRoutine(Routine routine);
  void stopRoutines();
  std::size_t routineCount() const;

  // Which per-frame hooks this component uses (kHook* bits).
  std::uint8_t hooks() const { return hooks_; }

 protected:
  // A copy (used by instantiate) carries the fields, not the engine's state.
  Component(const Component& other);
  void setHooks(std::uint8_t hooks) { hooks_ = hooks; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class UiRoles;

  GameObject* gameObject_ = nullptr;
  // What the UI's role table says of this component's type, once it was asked.
  mutable const void* uiRoles_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable delivered, onDisable not yet
  bool startQueued_ = false;
  bool inRoutineList_ = false;
  bool resuming_ = false;  // one of its routines is running right now
  std::uint8_t hooks_ = kHookAll;
  int slot_[3] = {-1, -1, -1};  // index in the engine's per-hook lists
  std::vector<Routine> routines_;
};

namespace detail {

template <class T>
constexpr std::string_view rawTypeName() {
  return __PRETTY_FUNCTION__;
}

// "ns::Foo" from the compiler's name of rawTypeName<ns::Foo>, namespace and templates stripped.
template <class T>
constexpr std::string_view shortTypeName() {
  std::string_view s = rawTypeName<T>();
  const auto eq = s.find("T = ");
  s = s.substr(eq + 4);
  std::size_t end = s.find_first_of(";]");
  s = s.substr(0, end);
  if (auto lt = s.find('<'); lt != std::string_view::npos) s = s.substr(0, lt);
  if (auto colon = s.rfind("::"); colon != std::string_view::npos) s = s.substr(colon + 2);
  return s;
}

template <class T>
concept HasTypeNameConstant = requires {
  T::kTypeName;
};

// A hook counts as used unless it is visibly Component's own (an inaccessible one counts as used).
#define LH_ENGINE_HOOK_USED(D, hook)                                               \
  [] {                                                                             \
    if constexpr (requires { &D::hook; })                                          \
      return !std::is_same_v<decltype(&D::hook), void (::engine::Component::*)()>; \
    else                                                                           \
      return true;                                                                 \
  }()

}  // namespace detail

// CRTP helper: class Foo : public engine::ComponentOf<Foo> { void update() override; };
// gives typeName() "Foo" (or T::kTypeName when declared) and registers only the hooks Foo
// (or a base between it and Component) overrides.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  ComponentOf() { this->setHooks(hookMask()); }

  static constexpr std::string_view staticTypeName() {
    if constexpr (detail::HasTypeNameConstant<Derived>) {
      return Derived::kTypeName;
    } else {
      return detail::shortTypeName<Derived>();
    }
  }
  std::string_view typeName() const override { return staticTypeName(); }

  std::shared_ptr<Component> clone() const override {
    if constexpr (std::is_copy_constructible_v<Derived>) {
      return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    } else {
      return nullptr;
    }
  }

  static constexpr std::uint8_t hookMask() {
    std::uint8_t mask = 0;
    if (LH_ENGINE_HOOK_USED(Derived, update)) mask |= kHookUpdate;
    if (LH_ENGINE_HOOK_USED(Derived, lateUpdate)) mask |= kHookLateUpdate;
    if (LH_ENGINE_HOOK_USED(Derived, fixedUpdate)) mask |= kHookFixedUpdate;
    return mask;
  }

 protected:
  ComponentOf(const ComponentOf& other) : Base(other) { this->setHooks(hookMask()); }
};

}  // namespace engine
