/*
 * Turns UI events on an object into runs of callback lists. The handlers pass the event through
 * forward, and the matching list runs only when that returns true. Pointer down, up and exit
 * maintain the hold state that update reads each frame to detect a long press and repeat its
 * callbacks. Size changes take a separate path, through a listener that onEnable adds and
 * onDisable removes.
 */
#include "script_api/EventTriggerListener.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/ui/ExecuteEvents.h"

std::shared_ptr<EventTriggerListener> EventTriggerListener::Get(engine::GameObject& go,
                                                                bool only_get) {
  auto l = go.getComponent<EventTriggerListener>();
  // A destroyed listener counts as absent, so a fresh one is added in its place, or null is
  // returned with only_get.
  if (l && l->isDestroyed()) l = nullptr;
  if (!l && !only_get) l = go.addComponent<EventTriggerListener>();
  return l;
}

void EventTriggerListener::ExtrudeCallBack(const List<Action>& list) {
  if (!list) return;
  const auto copy = *list;  // a callback may change the list
  for (const auto& cb : copy)
    if (cb) cb();
}

void EventTriggerListener::ExtrudeCallBack(const List<BaseCallback>& list,
                                           engine::BaseEventData& data) {
  if (!list) return;
  const auto copy = *list;
  for (const auto& cb : copy)
    if (cb) cb(&data);
}

void EventTriggerListener::ExtrudeCallBack(const List<PointerCallback>& list,
                                           engine::PointerEventData& data) {
  if (!list) return;
  const auto copy = *list;
  for (const auto& cb : copy)
    if (cb) cb(&data);
}

// An unset or expired target lets the callbacks run. A live one is sent a click whatever the
// pointer event was, even a drag, and the result decides whether the callbacks run too.
bool EventTriggerListener::forward(engine::PointerEventData& data) {
  auto target = _target.lock();
  if (!target) return true;
  return engine::ExecuteEvents::execute<engine::PointerClickHandler>(
      target, data, &engine::PointerClickHandler::onPointerClick);
}

bool EventTriggerListener::forward(engine::BaseEventData& data) {
  auto target = _target.lock();
  if (!target) return true;
  // A pointer event that arrives by its base type still takes the click path.
  if (auto* p = dynamic_cast<engine::PointerEventData*>(&data)) return forward(*p);
  // A selection carries no pointer to click with; the target must still take clicks.
  return engine::ExecuteEvents::canHandle<engine::PointerClickHandler>(target.get());
}

void EventTriggerListener::onPointerDown(engine::PointerEventData& data) {
  _touch_time = 0;
  _touch_down = true;
  // Cleared here rather than on release, because the click that follows the release still has to
  // see it.
  _pressed = false;
  downFrame_ = engine::Time::frameCount();
  if (forward(data)) ExtrudeCallBack(down_feedback_map, data);
}

void EventTriggerListener::onPointerUp(engine::PointerEventData& data) {
  _touch_down = false;
  if (forward(data)) ExtrudeCallBack(up_feedback_map, data);
}

void EventTriggerListener::onPointerExit(engine::PointerEventData& data) {
  // Leaving the object ends the hold. Coming back does not resume it, since only a pointer down
  // sets this flag.
  _touch_down = false;
  if (forward(data)) ExtrudeCallBack(exit_feedback_map, data);
}

void EventTriggerListener::onPointerClick(engine::PointerEventData& data) {
  if (_pressed) return;  // the press that ends in this click became a long press
  if (forward(data)) ExtrudeCallBack(click_feedback_map, data);
}

void EventTriggerListener::onPointerEnter(engine::PointerEventData& data) {
  if (forward(data)) ExtrudeCallBack(enter_feedback_map, data);
}

void EventTriggerListener::onBeginDrag(engine::PointerEventData& data) {
  if (forward(data)) ExtrudeCallBack(begindrag_feedback_map, data);
}

void EventTriggerListener::onDrag(engine::PointerEventData& data) {
  if (forward(data)) ExtrudeCallBack(drag_feedback_map, data);
}

void EventTriggerListener::onEndDrag(engine::PointerEventData& data) {
  if (forward(data)) ExtrudeCallBack(enddrag_feedback_map, data);
}

void EventTriggerListener::onDrop(engine::PointerEventData& data) {
  if (forward(data)) ExtrudeCallBack(drop_feedback_map, data);
}

void EventTriggerListener::onSelect(engine::BaseEventData& data) {
  if (forward(data)) ExtrudeCallBack(select_feedback_map, data);
}

void EventTriggerListener::onDeselect(engine::BaseEventData& data) {
  if (forward(data)) ExtrudeCallBack(deselect_feedback_map, data);
}

void EventTriggerListener::onUpdateSelected(engine::BaseEventData& data) {
  if (forward(data)) ExtrudeCallBack(updateselect_feedback_map, data);
}

void EventTriggerListener::update() {
  // With no long-press callbacks the hold is not timed, so _pressed stays false and a slow click
  // still counts as a click.
  if (!pressed_feedback_map || pressed_feedback_map->empty() || !_touch_down) return;
  if (!_pressed) {
    if (engine::Time::frameCount() == downFrame_) return;
    // With the default threshold of 0.3 and frames of 0.125 s, the third frame after the press
    // reaches 0.375 and starts the long press.
    _touch_time += static_cast<float>(engine::Time::deltaTime());
    _pressed = ThresholdClickPress <= _touch_time;
    if (!_pressed) return;
    _press_frame = 0;
  }
  const std::int32_t f = _press_frame++;
  // An interval of 5 fires on frames 0, 5 and 10. Zero fires on frame 0 alone and must be tested
  // first, as it cannot be a divisor.
  const bool due = _press_execute_duraction == 0 ? f == 0 : f % _press_execute_duraction == 0;
  if (due) ExtrudeCallBack(pressed_feedback_map);
}

void EventTriggerListener::onEnable() {
  if (!gameObject()) return;
  auto rt = gameObject()->getComponent<engine::RectTransform>();
  if (!rt) return;
  listened_ = rt;
  // Weak, so that the rect transform's listener does not keep this component alive.
  std::weak_ptr<EventTriggerListener> self =
      std::static_pointer_cast<EventTriggerListener>(shared_from_this());
  sizeListener_ = rt->addSizeListener([self] {
    if (auto s = self.lock()) s->ExtrudeCallBack(s->rectrans_rebuild_feedback_map);
  });
}

void EventTriggerListener::onDisable() {
  // The handle belongs to the rect transform seen in onEnable, so it is removed from that one, if
  // it still exists.
  if (auto rt = listened_.lock()) rt->removeSizeListener(sizeListener_);
  listened_.reset();
}

void EventTriggerListener::registerType() {
  engine::ComponentRegistry::instance()
      .add<EventTriggerListener>()
      .field("ThresholdClickPress", &EventTriggerListener::ThresholdClickPress)
      .field("_press_execute_duraction", &EventTriggerListener::_press_execute_duraction)
      .field("_target", &EventTriggerListener::_target);
}
