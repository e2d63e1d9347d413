/*
 * Keeps weak references to the registered toggles and turns the others off when one goes on.
 * Toggle::set and the group call each other, so loops that run listeners work on a copy of the
 * list, which a listener may change by enabling, disabling or regrouping a toggle.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::registerToggle(Toggle& t) {
  std::erase_if(toggles_, [](const std::weak_ptr<Toggle>& w) { return w.expired(); });
  for (const auto& w : toggles_)
    if (w.lock().get() == &t) return;
  toggles_.push_back(std::static_pointer_cast<Toggle>(t.shared_from_this()));
}

void ToggleGroup::unregisterToggle(Toggle& t) {
  std::erase_if(toggles_, [&t](const std::weak_ptr<Toggle>& w) {
    auto p = w.lock();
    return !p || p.get() == &t;
  });
}

void ToggleGroup::notifyToggleOn(Toggle& t) {
  const auto list = toggles_;
  for (const auto& w : list) {
    auto other = w.lock();
    if (!other || other.get() == &t || !other->isOn_) continue;
    // Written directly because Toggle::set would also fire onActiveToggleChanged with null in the
    // middle of the switch.
    other->isOn_ = false;
    other->showGraphic();
    other->onValueChanged.invoke(false);
  }
}

bool ToggleGroup::anyTogglesOn() const { return !activeToggles().empty(); }

// The pointers own nothing, so they are for immediate use.
std::vector<Toggle*> ToggleGroup::activeToggles() const {
  std::vector<Toggle*> out;
  for (const auto& w : toggles_)
    if (auto t = w.lock(); t && t->isOn()) out.push_back(t.get());
  return out;
}

void ToggleGroup::setAllTogglesOff() {
  const bool allow = allowSwitchOff;
  // Lifted for the loop, since Toggle::set refuses to turn off the last toggle while this is
  // false.
  allowSwitchOff = true;
  const auto list = toggles_;
  for (const auto& w : list)
    if (auto t = w.lock()) t->setIsOn(false);
  allowSwitchOff = allow;
}

void ToggleGroup::registerType() {
  ComponentRegistry::instance().add<ToggleGroup>().field("allowSwitchOff",
                                                         &ToggleGroup::allowSwitchOff);
}

}  // namespace engine
