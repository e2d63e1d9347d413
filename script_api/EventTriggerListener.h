/*
 * Declares a UI component that keeps one optional callback list per kind of event. The add methods
 * fill the lists, the engine's handler interfaces bring events in, and the ExtrudeCallBack
 * overloads run the list that matches. The hold fields are shared between the pointer handlers and
 * the per-frame update, so a long press has to begin with a pointer down on this object. While
 * enabled, the component also follows size changes of its rect transform.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

// Per kind of pointer event, the callbacks scripts handed over; a long-press detector with a
// repeat rate; and forwarding of every event to another object as a click.
class EventTriggerListener : public engine::ComponentOf<EventTriggerListener>,
                             public engine::PointerEnterHandler,
                             public engine::PointerExitHandler,
                             public engine::PointerDownHandler,
                             public engine::PointerUpHandler,
                             public engine::PointerClickHandler,
                             public engine::BeginDragHandler,
                             public engine::DragHandler,
                             public engine::EndDragHandler,
                             public engine::DropHandler,
                             public engine::SelectHandler,
                             public engine::DeselectHandler,
                             public engine::UpdateSelectedHandler {
 public:
  using BaseCallback = std::function<void(engine::BaseEventData*)>;
  using PointerCallback = std::function<void(engine::PointerEventData*)>;
  using Action = std::function<void()>;
  template <class F>
  using List = std::optional<std::vector<F>>;  // none until the first addition

  // The three selection lists take the base event type, because a selection need not come from a
  // pointer.
  List<BaseCallback> select_feedback_map;
  List<BaseCallback> updateselect_feedback_map;
  List<BaseCallback> deselect_feedback_map;
  List<PointerCallback> click_feedback_map;
  List<PointerCallback> up_feedback_map;
  List<PointerCallback> down_feedback_map;
  List<PointerCallback> enter_feedback_map;
  List<PointerCallback> exit_feedback_map;
  List<PointerCallback> drag_feedback_map;
  List<PointerCallback> begindrag_feedback_map;
  List<PointerCallback> enddrag_feedback_map;
  List<PointerCallback> drop_feedback_map;
  // Run by update without event data and without the forwarding check. An unset or empty list also
  // turns off the timing of holds.
  List<Action> pressed_feedback_map;
  // Run when the size listener added in onEnable fires; forwarding plays no part.
  List<Action> rectrans_rebuild_feedback_map;
  // Held weakly: once the object is released, events behave as if no target had been set.
  std::weak_ptr<engine::GameObject> _target;
  // True from pointer down until pointer up or exit.
  bool _touch_down = false;
  // Seconds held so far. It stops growing once the press has become long.
  float _touch_time = 0;
  // In seconds; a hold of exactly this length already counts as long.
  float ThresholdClickPress = 0.3f;
  // Set by update and kept after the release until the next pointer down, so that the click ending
  // a long press can be dropped.
  bool _pressed = false;
  // Counts updates since the press became long, starting at 0 for the one that detected it.
  std::int32_t _press_frame = 0;
  // Repeat interval in frames, not seconds, so the repeat rate follows the frame rate. Zero means
  // a single run per long press.
  std::int32_t _press_execute_duraction = 5;

  // The listener on `go`, attached when there is none unless `only_get`.
  static std::shared_ptr<EventTriggerListener> Get(engine::GameObject& go, bool only_get = false);

  // None of the add methods looks for duplicates: a callback added twice runs twice, in the order
  // of addition.
  virtual void addCallBack_onPressed(Action cb) { append(pressed_feedback_map, std::move(cb)); }
  virtual void addCallBack_onClick(PointerCallback cb) {
    append(click_feedback_map, std::move(cb));
  }
  virtual void addCallBack_onDown(PointerCallback cb) { append(down_feedback_map, std::move(cb)); }
  virtual void addCallBack_onEnter(PointerCallback cb) {
    append(enter_feedback_map, std::move(cb));
  }
  virtual void addCallBack_onExit(PointerCallback cb) { append(exit_feedback_map, std::move(cb)); }
  virtual void addCallBack_onUp(PointerCallback cb) { append(up_feedback_map, std::move(cb)); }
  virtual void addCallBack_onDrag(PointerCallback cb) { append(drag_feedback_map, std::move(cb)); }
  virtual void addCallBack_onBeginDrag(PointerCallback cb) {
    append(begindrag_feedback_map, std::move(cb));
  }
  virtual void addCallBack_onEndDrag(PointerCallback cb) {
    append(enddrag_feedback_map, std::move(cb));
  }
  virtual void addcallback_onselect(BaseCallback cb) { append(select_feedback_map, std::move(cb)); }
  virtual void addcallback_ondeselect(BaseCallback cb) {
    append(deselect_feedback_map, std::move(cb));
  }
  virtual void addcallback_onRecttransRebuild(Action cb) {
    append(rectrans_rebuild_feedback_map, std::move(cb));
  }

  // The overloads accept an unset list and skip empty functions. They walk a copy, so a callback
  // added during a run waits for the next one.
  virtual void ExtrudeCallBack(const List<Action>& list);
  virtual void ExtrudeCallBack(const List<BaseCallback>& list, engine::BaseEventData& data);
  virtual void ExtrudeCallBack(const List<PointerCallback>& list, engine::PointerEventData& data);

  std::shared_ptr<engine::GameObject> SendEventTarget() const { return _target.lock(); }
  // Passing null removes the target, after which events go straight to the callbacks again.
  void setSendEventTarget(const std::shared_ptr<engine::GameObject>& target) { _target = target; }
  bool IsTouchDown() const { return _touch_down; }
  // Can still be true after the release, unlike IsTouchDown.
  bool IsPressed() const { return _pressed; }

  void onPointerEnter(engine::PointerEventData& data) override;
  void onPointerExit(engine::PointerEventData& data) override;
  void onPointerDown(engine::PointerEventData& data) override;
  void onPointerUp(engine::PointerEventData& data) override;
  void onPointerClick(engine::PointerEventData& data) override;
  void onBeginDrag(engine::PointerEventData& data) override;
  void onDrag(engine::PointerEventData& data) override;
  void onEndDrag(engine::PointerEventData& data) override;
  void onDrop(engine::PointerEventData& data) override;
  void onSelect(engine::BaseEventData& data) override;
  void onDeselect(engine::BaseEventData& data) override;
  void onUpdateSelected(engine::BaseEventData& data) override;

  void onEnable() override;
  void onDisable() override;
  // The long press.
  void update() override;

  static void registerType();

 private:
  // The frame whose pointer down started the hold: its time was spent before the press.
  long long downFrame_ = -1;
  template <class F>
  static void append(List<F>& list, F cb) {
    // Creates the vector on first use; readers must therefore test the optional before looking
    // inside.
    if (!list) list.emplace();
    list->push_back(std::move(cb));
  }
  // Forwarding: false when the target takes no click, and the callbacks must not run.
  bool forward(engine::PointerEventData& data);
  // Hands real pointer events to the overload above. For others it only asks whether the target
  // can handle a click, and sends nothing.
  bool forward(engine::BaseEventData& data);

  // Meaningful only together with listened_, the rect transform that issued it.
  engine::RectTransform::Handle sizeListener_ = 0;
  std::weak_ptr<engine::RectTransform> listened_;
};
