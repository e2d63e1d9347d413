/*
 * Turns static calls on a game object into operations on the EventTriggerListener attached to it.
 * Adding goes through attach(), which creates the listener on demand, while removal goes through a
 * lookup that never creates one. The callbacks are stored in the listener, so nothing is kept here
 * and destroying the listener loses them all.
 */
#include "script_api/EventListenerWaper.h"

#include "engine/ui/EventSystem.h"

namespace {

// Get is called without only_get here, so it adds a listener when it finds none or finds one
// marked destroyed.
EventTriggerListener& attach(engine::GameObject& go) { return *EventTriggerListener::Get(go); }

// The lists hold different callback types, so the member pointer's type is a template parameter.
// Resetting the optional discards the whole list, since stored std::function objects cannot be
// compared to pick out one of them.
template <class F>
void drop(engine::GameObject& go, F member) {
  if (auto l = EventTriggerListener::Get(go, true)) ((*l).*member).reset();
}

}  // namespace

using L = EventTriggerListener;

// Removes the component itself, with its callbacks, forwarding target and press state. A later
// Set... call starts with an empty listener.
void EventListenerWaper::RemoveListener(engine::GameObject& go) {
  if (auto l = L::Get(go, true)) engine::destroy(*l);
}

void EventListenerWaper::SetSendEventTarget(engine::GameObject& go,
                                            const std::shared_ptr<engine::GameObject>& target) {
  // A null target ends forwarding: the listener then runs its callbacks without consulting another
  // object.
  attach(go).setSendEventTarget(target);
}

void EventListenerWaper::SetOnPressedListener(engine::GameObject& go, Action callBack) {
  attach(go).addCallBack_onPressed(std::move(callBack));
}
void EventListenerWaper::RemoveOnPressedListener(engine::GameObject& go) {
  // Dropping the list during a hold also stops the press timer, because update() returns early
  // without pressed callbacks.
  drop(go, &L::pressed_feedback_map);
}

void EventListenerWaper::SetOnClickListener(engine::GameObject& go, Pointer callBack) {
  attach(go).addCallBack_onClick(std::move(callBack));
}
void EventListenerWaper::RemoveOnClickListener(engine::GameObject& go, bool all) {
  auto l = L::Get(go, true);
  if (!l) return;
  if (all) {
    l->click_feedback_map.reset();
  } else if (l->click_feedback_map && !l->click_feedback_map->empty()) {
    // With callbacks A, B and C added in that order, this removes C. Taking the last one leaves an
    // empty list, on which further calls do nothing.
    l->click_feedback_map->pop_back();
  }
}

void EventListenerWaper::setOnUpListener(engine::GameObject& go, Pointer callBack) {
  attach(go).addCallBack_onUp(std::move(callBack));
}
void EventListenerWaper::RemoveOnUpListener(engine::GameObject& go) {
  drop(go, &L::up_feedback_map);
}
void EventListenerWaper::setOnDownListener(engine::GameObject& go, Pointer callBack) {
  attach(go).addCallBack_onDown(std::move(callBack));
}
void EventListenerWaper::RemoveOnDownListener(engine::GameObject& go) {
  drop(go, &L::down_feedback_map);
}
void EventListenerWaper::setOnDragListener(engine::GameObject& go, Pointer callBack) {
  attach(go).addCallBack_onDrag(std::move(callBack));
}
void EventListenerWaper::RemoveOnDragListener(engine::GameObject& go) {
  drop(go, &L::drag_feedback_map);
}
void EventListenerWaper::SetOnEnterListener(engine::GameObject& go, Pointer callBack) {
  attach(go).addCallBack_onEnter(std::move(callBack));
}
void EventListenerWaper::RemoveOnEnterListener(engine::GameObject& go) {
  drop(go, &L::enter_feedback_map);
}
void EventListenerWaper::SetOnExitListener(engine::GameObject& go, Pointer callBack) {
  attach(go).addCallBack_onExit(std::move(callBack));
}
void EventListenerWaper::RemoveOnExitListener(engine::GameObject& go) {
  drop(go, &L::exit_feedback_map);
}
void EventListenerWaper::SetOnSelectListener(engine::GameObject& go, Base callBack) {
  attach(go).addcallback_onselect(std::move(callBack));
}
void EventListenerWaper::RemoveOnSelectListener(engine::GameObject& go) {
  drop(go, &L::select_feedback_map);
}
void EventListenerWaper::SetOnBeginDragListener(engine::GameObject& go, Pointer callBack) {
  attach(go).addCallBack_onBeginDrag(std::move(callBack));
}
void EventListenerWaper::RemoveOnBeginDragListener(engine::GameObject& go) {
  drop(go, &L::begindrag_feedback_map);
}
void EventListenerWaper::SetOnEndDragListener(engine::GameObject& go, Pointer callBack) {
  attach(go).addCallBack_onEndDrag(std::move(callBack));
}
void EventListenerWaper::RemoveOnEndDragListener(engine::GameObject& go) {
  drop(go, &L::enddrag_feedback_map);
}
void EventListenerWaper::SetOnDeSelectListener(engine::GameObject& go, Base callBack) {
  attach(go).addcallback_ondeselect(std::move(callBack));
}
void EventListenerWaper::SetOnRectTransformRebuild(engine::GameObject& go, Action callback) {
  attach(go).addcallback_onRecttransRebuild(std::move(callback));
}
void EventListenerWaper::RemoveOnRectTransformRebuildListener(engine::GameObject& go) {
  drop(go, &L::rectrans_rebuild_feedback_map);
}

void EventListenerWaper::SetEventSystemSelected(engine::GameObject& go,
                                                engine::BaseEventData* eventData) {
  // Attaching comes before the selection changes, so the object already has a listener when it is
  // selected. Without a current event system, attaching is all that happens.
  attach(go);
  if (auto* es = engine::EventSystem::current()) es->setSelectedGameObject(go.shared(), eventData);
}
