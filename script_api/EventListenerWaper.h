/*
 * Declares static functions that take the game object as their first argument, so a script needs
 * no handle to the listener. Callbacks are passed by value and moved into the listener's lists,
 * where they add to earlier ones rather than replace them. Their type follows the event: pointer
 * data, base event data or no argument.
 */
#pragma once

#include <memory>

#include "engine/GameObject.h"
#include "engine/ui/EventData.h"
#include "script_api/EventTriggerListener.h"

// The scripts' interface to EventTriggerListener. Set... functions attach a listener when the
// object has none; Remove... functions act only on an existing one.
class EventListenerWaper {
 public:
  using Pointer = EventTriggerListener::PointerCallback;
  using Base = EventTriggerListener::BaseCallback;
  using Action = EventTriggerListener::Action;

  // Does nothing when the object has no listener.
  static void RemoveListener(engine::GameObject& go);
  // The target is held weakly, so the caller must keep it alive for as long as events are to be
  // forwarded.
  static void SetSendEventTarget(engine::GameObject& go,
                                 const std::shared_ptr<engine::GameObject>& target);
  // The callback can run repeatedly during one hold, at the listener's repeat rate.
  static void SetOnPressedListener(engine::GameObject& go, Action callBack);
  static void RemoveOnPressedListener(engine::GameObject& go);
  // A click that ends a detected long press does not reach these callbacks.
  static void SetOnClickListener(engine::GameObject& go, Pointer callBack);
  // `all`: every click callback; otherwise the one added last.
  static void RemoveOnClickListener(engine::GameObject& go, bool all);
  static void setOnUpListener(engine::GameObject& go, Pointer callBack);
  static void RemoveOnUpListener(engine::GameObject& go);
  static void setOnDownListener(engine::GameObject& go, Pointer callBack);
  static void RemoveOnDownListener(engine::GameObject& go);
  static void setOnDragListener(engine::GameObject& go, Pointer callBack);
  static void RemoveOnDragListener(engine::GameObject& go);
  static void SetOnEnterListener(engine::GameObject& go, Pointer callBack);
  static void RemoveOnEnterListener(engine::GameObject& go);
  static void SetOnExitListener(engine::GameObject& go, Pointer callBack);
  static void RemoveOnExitListener(engine::GameObject& go);
  // Selection need not come from a pointer, so the callback receives the base event data.
  static void SetOnSelectListener(engine::GameObject& go, Base callBack);
  static void RemoveOnSelectListener(engine::GameObject& go);
  static void SetOnBeginDragListener(engine::GameObject& go, Pointer callBack);
  static void RemoveOnBeginDragListener(engine::GameObject& go);
  static void SetOnEndDragListener(engine::GameObject& go, Pointer callBack);
  static void RemoveOnEndDragListener(engine::GameObject& go);
  static void SetOnDeSelectListener(engine::GameObject& go, Base callBack);
  // Runs when the object's RectTransform reports a size change; the listener subscribes to it in
  // onEnable.
  static void SetOnRectTransformRebuild(engine::GameObject& go, Action callback);
  static void RemoveOnRectTransformRebuildListener(engine::GameObject& go);
  // Also attaches a listener when there is none, even if no event system is current.
  static void SetEventSystemSelected(engine::GameObject& go, engine::BaseEventData* eventData);
};
