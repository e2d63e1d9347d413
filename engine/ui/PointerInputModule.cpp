/*
 * Turns each frame's touches, or the mouse when there are none, into pointer events sent through
 * ExecuteEvents. For each pointer, processPointers updates position and delta, raycasts, and
 * passes the hit to processPress, then handleEnterExit, then processDrag. What must last between
 * frames (pressed object, drag target, hovered chain, click count) lives in one PointerEventData
 * per pointer id in pointers_. Handlers receive that data by reference, so a clear() asked for
 * during processing is put off until process() has finished.
 */
#include "engine/ui/PointerInputModule.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {

namespace {

bool alive(const std::shared_ptr<GameObject>& go) { return go && !go->isDestroyed(); }

// The closest object that is `a` or above it and also `b` or above it.
GameObject* commonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* ta = &a->transform(); ta; ta = ta->parent())
    for (Transform* tb = &b->transform(); tb; tb = tb->parent())
      if (ta == tb) return ta->gameObject();
  // Null, for separate trees or a missing object, makes the walks in handleEnterExit run up to the
  // top of their chains.
  return nullptr;
}

bool shouldStartDrag(const Vector2& press, const Vector2& now, float threshold, bool useThreshold) {
  if (!useThreshold) return true;
  const Vector2 d = press - now;
  // Compares squares, which avoids a root. With a threshold of 10, a move of (6, 8) gives 100 >=
  // 100 and starts the drag, while (6, 7) gives 85 and does not.
  return d.x * d.x + d.y * d.y >= threshold * threshold;
}

}  // namespace

PointerEventData* PointerInputModule::pointerData(int pointerId) {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.get();
}

bool PointerInputModule::isPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && alive(it->second->pointerEnter);
}

bool PointerInputModule::anyPointerOverGameObject() const {
  for (const auto& [id, data] : pointers_)
    if (alive(data->pointerEnter)) return true;
  return false;
}

PointerEventData& PointerInputModule::dataFor(EventSystem& system, int pointerId, bool& created) {
  auto& slot = pointers_[pointerId];
  // operator[] has just inserted an empty slot for an unknown id, so an empty pointer means the
  // pointer is new and its position can't be used for a delta yet.
  created = !slot;
  if (!slot) {
    slot = std::make_unique<PointerEventData>(&system);
    slot->pointerId = pointerId;
  }
  slot->used = false;
  return *slot;
}

void PointerInputModule::raycast(EventSystem& system, PointerEventData& data) {
  const auto hits = system.raycastAll(data.position);
  data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

void PointerInputModule::setPointerPress(PointerEventData& data, std::shared_ptr<GameObject> go) {
  if (data.pointerPress == go) return;
  // Release sets the press to null, which moves the released object into lastPress. The next press
  // compares against it to count repeated clicks.
  if (data.pointerPress) data.lastPress = data.pointerPress;
  data.pointerPress = std::move(go);
}

void PointerInputModule::handleEnterExit(PointerEventData& data,
                                         const std::shared_ptr<GameObject>& enter) {
  if (!enter || !data.pointerEnter) {
    // Exits go to the recorded list rather than up the parent chain, so an object moved elsewhere
    // since it was entered still gets its exit. The list is emptied before any handler runs.
    const auto hovered = std::move(data.hovered);
    data.hovered.clear();
    for (const auto& h : hovered)
      ExecuteEvents::execute<PointerExitHandler>(h, data, &PointerExitHandler::onPointerExit);
    if (!enter) {
      data.pointerEnter.reset();
      return;
    }
  }
  if (data.pointerEnter == enter) return;
  // Objects above both the old and the new target stay hovered and hear nothing. Moving from
  // Panel/A to Panel/B sends exit to A and enter to B, but no event to Panel.
  GameObject* root = commonRoot(data.pointerEnter.get(), enter.get());
  if (data.pointerEnter) {
    for (Transform* t = &data.pointerEnter->transform(); t && t->gameObject() != root;
         t = t->parent()) {
      auto go = t->gameObject()->shared();
      ExecuteEvents::execute<PointerExitHandler>(go, data, &PointerExitHandler::onPointerExit);
      std::erase(data.hovered, go);
    }
  }
  // Set before the enter handlers run, so they already see the new target in the data.
  data.pointerEnter = enter;
  for (Transform* t = &enter->transform(); t && t->gameObject() != root; t = t->parent()) {
    auto go = t->gameObject()->shared();
    ExecuteEvents::execute<PointerEnterHandler>(go, data, &PointerEnterHandler::onPointerEnter);
    data.hovered.push_back(go);
  }
}

void PointerInputModule::processPress(EventSystem& system, PointerEventData& data, bool pressed,
                                      bool released, bool touch) {
  const std::shared_ptr<GameObject> over = data.pointerCurrentRaycast.gameObject;
  if (pressed) {
    data.eligibleForClick = true;
    data.delta = {0, 0};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // A press away from the selection deselects it.
    if (ExecuteEvents::getEventHandler<SelectHandler>(over.get()) !=
        system.currentSelectedGameObject())
      system.setSelectedGameObject(nullptr, &data);
    if (touch || data.pointerEnter != over) handleEnterExit(data, over);
    auto pressedGo = ExecuteEvents::executeHierarchy<PointerDownHandler>(
        over.get(), data, &PointerDownHandler::onPointerDown);
    // An object that handles clicks but not presses still becomes the pressed object, so the
    // release has something to match.
    if (!pressedGo) pressedGo = ExecuteEvents::getEventHandler<PointerClickHandler>(over.get());
    const double now = Time::unscaledTime();
    if (pressedGo && pressedGo == data.lastPress && now - data.clickTime < kMultiClickSeconds)
      ++data.clickCount;
    else
      data.clickCount = 1;
    // Refreshed on each press, so the interval runs from the previous press, not the first.
    // Presses on one object at 1.0, 1.2 and 1.4 s count 1, 2, 3; another at 1.8 s starts again at
    // 1.
    data.clickTime = now;
    setPointerPress(data, pressedGo);
    data.rawPointerPress = over;
    data.pointerDrag = ExecuteEvents::getEventHandler<DragHandler>(over.get());
    if (data.pointerDrag)
      ExecuteEvents::execute<InitializePotentialDragHandler>(
          data.pointerDrag, data, &InitializePotentialDragHandler::onInitializePotentialDrag);
  }
  if (released) {
    ExecuteEvents::execute<PointerUpHandler>(data.pointerPress, data,
                                             &PointerUpHandler::onPointerUp);
    const auto upHandler = ExecuteEvents::getEventHandler<PointerClickHandler>(over.get());
    // The click needs the same handler under the release point as was pressed, and eligibility
    // that processDrag has not withdrawn. A drop is considered only when no click goes out.
    if (data.pointerPress && data.pointerPress == upHandler && data.eligibleForClick) {
      ExecuteEvents::execute<PointerClickHandler>(data.pointerPress, data,
                                                  &PointerClickHandler::onPointerClick);
    } else if (data.pointerDrag && data.dragging) {
      ExecuteEvents::executeHierarchy<DropHandler>(over.get(), data, &DropHandler::onDrop);
    }
    data.eligibleForClick = false;
    setPointerPress(data, nullptr);
    data.rawPointerPress.reset();
    if (data.pointerDrag && data.dragging)
      ExecuteEvents::execute<EndDragHandler>(data.pointerDrag, data, &EndDragHandler::onEndDrag);
    // Cleared after the drop and end-drag steps, since both test it.
    data.dragging = false;
    data.pointerDrag.reset();
    if (touch) {
      handleEnterExit(data, nullptr);
    } else if (over != data.pointerEnter) {
      handleEnterExit(data, nullptr);
      handleEnterExit(data, over);
    }
  }
}

void PointerInputModule::processDrag(EventSystem& system, PointerEventData& data) {
  // A pointer that did not move sends no drag events, even in the middle of a drag.
  if (!data.pointerDrag || !data.isPointerMoving()) return;
  if (!alive(data.pointerDrag)) {
    data.pointerDrag.reset();
    data.dragging = false;
    return;
  }
  if (!data.dragging &&
      shouldStartDrag(data.pressPosition, data.position,
                      static_cast<float>(system.pixelDragThreshold), data.useDragThreshold)) {
    ExecuteEvents::execute<BeginDragHandler>(data.pointerDrag, data,
                                             &BeginDragHandler::onBeginDrag);
    data.dragging = true;
  }
  if (!data.dragging) return;
  // The drag target can be a parent of the pressed object, as with a button inside a draggable
  // list. The button then gets its up event early and loses the press, so letting go over it does
  // not click.
  if (data.pointerPress != data.pointerDrag) {
    ExecuteEvents::execute<PointerUpHandler>(data.pointerPress, data,
                                             &PointerUpHandler::onPointerUp);
    data.eligibleForClick = false;
    setPointerPress(data, nullptr);
    data.rawPointerPress.reset();
  }
  // Tested again because the begin-drag and up handlers above can change the data.
  if (data.pointerDrag)
    ExecuteEvents::execute<DragHandler>(data.pointerDrag, data, &DragHandler::onDrag);
}

void PointerInputModule::clear() {
  if (processing_) {
    clearPending_ = true;
    return;
  }
  pointers_.clear();
}

void PointerInputModule::process(EventSystem& system) {
  processing_ = true;
  processPointers(system);
  processing_ = false;
  // Runs after the last use of the pointer data. Erasing earlier would destroy the object that
  // processPress and the handlers still refer to.
  if (std::exchange(clearPending_, false)) pointers_.clear();
}

void PointerInputModule::processPointers(EventSystem& system) {
  const auto touches = Input::touches();
  if (!touches.empty()) {
    pointers_.erase(kMousePointerId);  // touches take over from the mouse
    for (const Touch& t : touches) {
      bool created = false;
      PointerEventData& data = dataFor(system, t.fingerId, created);
      // Must come before the position is overwritten. Going from (100, 50) to (103, 54) gives (3,
      // 4); a new pointer gives zero instead of a jump from its default position.
      data.delta = created ? Vector2(0, 0) : t.position - data.position;
      data.position = t.position;
      data.button = PointerEventData::InputButton::Left;
      data.scrollDelta = {0, 0};
      raycast(system, data);
      const bool pressed = t.phase == TouchPhase::Began;
      const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      processPress(system, data, pressed, released, true);
      if (clearPending_) return;  // a handler switched the event system off
      if (!released) {
        handleEnterExit(data, data.pointerCurrentRaycast.gameObject);
        processDrag(system, data);
      } else {
        // processPress has already sent the exits for a lifted finger, so only its entry is left
        // to remove.
        pointers_.erase(t.fingerId);
      }
    }
    return;
  }
  // No touches this frame: the fingers' data is gone, the mouse (if any) takes over.
  std::erase_if(pointers_, [](const auto& p) { return p.first != kMousePointerId; });
  if (!Input::mousePresent()) return;
  bool created = false;
  PointerEventData& data = dataFor(system, kMousePointerId, created);
  const Vector2 pos = Input::mousePosition();
  data.delta = created ? Vector2(0, 0) : pos - data.position;
  data.position = pos;
  data.button = PointerEventData::InputButton::Left;
  data.scrollDelta = Input::mouseScrollDelta();
  raycast(system, data);
  processPress(system, data, Input::getMouseButtonDown(0), Input::getMouseButtonUp(0), false);
  if (clearPending_) return;
  // Returns early when the target is the one already entered, so a resting mouse does not repeat
  // enter events.
  handleEnterExit(data, data.pointerCurrentRaycast.gameObject);
  processDrag(system, data);
  if (data.scrollDelta.x != 0 || data.scrollDelta.y != 0)
    ExecuteEvents::executeHierarchy<ScrollHandler>(data.pointerCurrentRaycast.gameObject.get(),
                                                   data, &ScrollHandler::onScroll);
}

}  // namespace engine
