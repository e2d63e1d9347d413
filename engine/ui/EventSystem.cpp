/*
 * Holds the selected object and drives the UI events of a frame. Enabled systems share a static
 * list whose last entry is the current one, and update() does nothing on the others. Within a
 * frame the selection gets its update event, then the pointer module runs, then Submit goes to
 * whatever is selected by that time.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

namespace {

// Weak: an engine reset drops objects without disabling them.
std::vector<std::weak_ptr<EventSystem>>& systems() {
  static std::vector<std::weak_ptr<EventSystem>> list;
  return list;
}

}  // namespace

std::shared_ptr<GameObject> BaseEventData::selectedObject() const {
  return eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
}

EventSystem* EventSystem::current() {
  auto& list = systems();
  std::erase_if(list, [](const std::weak_ptr<EventSystem>& w) {
    auto s = w.lock();
    return !s || s->isDestroyed() || !s->isActiveAndEnabled();
  });
  // The raw pointer does not keep the system alive, so callers should not store it.
  return list.empty() ? nullptr : list.back().lock().get();
}

void EventSystem::setSelectedGameObject(std::shared_ptr<GameObject> go, BaseEventData* data) {
  // Without this guard, a handler that selects something else would change selected_ halfway
  // through the outer call.
  if (selecting_) {
    Log::error("EventSystem: setSelectedGameObject called while selecting");
    return;
  }
  // Selecting a destroyed object counts as selecting nothing, so it clears the selection.
  if (go && go->isDestroyed()) go.reset();
  if (go == selected_) return;
  selecting_ = true;
  BaseEventData fallback(this);
  BaseEventData& d = data ? *data : fallback;
  if (selected_)
    ExecuteEvents::execute<DeselectHandler>(selected_, d, &DeselectHandler::onDeselect);
  // Changed between the two events: deselect handlers still see the old object, select handlers
  // see the new one.
  selected_ = std::move(go);
  if (selected_) ExecuteEvents::execute<SelectHandler>(selected_, d, &SelectHandler::onSelect);
  selecting_ = false;
}

std::vector<RaycastResult> EventSystem::raycastAll(const Vector2& screenPoint) {
  std::vector<RaycastResult> results;
  for (const auto& r : GraphicRaycaster::active()) r->raycast(screenPoint, results);
  // Each raycaster's hits are in front-to-back order already; the stable sort keeps that.
  std::stable_sort(results.begin(), results.end(),
                   [](const RaycastResult& a, const RaycastResult& b) {
                     // Hits with equal orders keep the sequence in which the raycasters were
                     // asked.
                     return a.sortingOrder > b.sortingOrder;
                   });
  return results;
}

void EventSystem::onEnable() {
  auto& list = systems();
  // Removing its own entry first moves a system that is enabled again to the end, which makes it
  // current without a duplicate.
  std::erase_if(list, [this](const std::weak_ptr<EventSystem>& w) {
    auto s = w.lock();
    return !s || s.get() == this;
  });
  list.push_back(std::static_pointer_cast<EventSystem>(shared_from_this()));
}

void EventSystem::onDisable() {
  std::erase_if(systems(), [this](const std::weak_ptr<EventSystem>& w) {
    auto s = w.lock();
    return !s || s.get() == this;
  });
  module_.clear();
}

void EventSystem::update() {
  if (current() != this) return;
  // A destroyed selection is dropped without a deselect event.
  if (selected_ && selected_->isDestroyed()) selected_.reset();
  if (selected_) {
    BaseEventData data(this);
    ExecuteEvents::execute<UpdateSelectedHandler>(selected_, data,
                                                  &UpdateSelectedHandler::onUpdateSelected);
  }
  module_.process(*this);
  // The selection is tested again because the handlers run above may have cleared or replaced it.
  if (sendNavigationEvents && selected_ && Input::getButtonDown("Submit")) {
    BaseEventData data(this);
    ExecuteEvents::execute<SubmitHandler>(selected_, data, &SubmitHandler::onSubmit);
  }
}

void EventSystem::registerType() {
  ComponentRegistry::instance()
      .add<EventSystem>()
      .field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
      .field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
}

}  // namespace engine
