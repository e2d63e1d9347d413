/*
 * Keeps a component's enabled flag and routines in step with the engine. A changed flag reaches
 * the engine, and a routine starts, only while the object is active and the component is not being
 * destroyed. Otherwise just the flag is stored, or the routine is dropped.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

Component::Component() = default;

// Slots, owner and routines keep their defaults, so a fresh copy is unregistered and its
// destructor leaves the engine alone.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
  if (slot_[0] >= 0 || slot_[1] >= 0 || slot_[2] >= 0) Engine::instance().forgetComponent(*this);
}

Transform* Component::transform() const {
  return gameObject_ ? &gameObject_->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (!gameObject_ || !gameObject_->activeInHierarchy() || isDestroyPending()) return;
  if (enabled)
    Engine::instance().enableComponent(*this);
  else
    Engine::instance().disableComponent(*this);
}

void Component::startRoutine(Routine routine) {
  if (!routine.valid() || isDestroyPending() || !gameObject_ || !gameObject_->activeInHierarchy()) {
    return;
  }
  // Restored rather than cleared: a running routine may start another, and the outer one still
  // needs the flag.
  const bool wasResuming = resuming_;
  resuming_ = true;
  routine.resume();
  resuming_ = wasResuming;
  // The first step may have destroyed or deactivated this component, so everything is checked
  // again.
  if (routine.isDone() || isDestroyPending() || !gameObject_ || !gameObject_->activeInHierarchy())
    return;
  routines_.push_back(std::move(routine));
  Engine::instance().trackRoutines(*this);
}

void Component::stopRoutines() {
  if (resuming_) {
    // One of them is running: its frame cannot be freed under it; the engine drops them after.
    for (auto& r : routines_) r.cancel();
    return;
  }
  routines_.clear();
}

std::size_t Component::routineCount() const {
  std::size_t n = 0;
  for (const auto& r : routines_)
    if (!r.isDone() && !r.cancelled()) ++n;
  return n;
}

}  // namespace engine
