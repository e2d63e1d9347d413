#pragma once

#include <map>
#include <memory>

#include "engine/ui/EventData.h"

namespace engine {

class EventSystem;
class GameObject;

// Turns the frame's touches (or, without touches, the mouse's left button and wheel) into
// pointer events: enter and exit up the hovered chain, down, up, click (when released over
// what was pressed; clicks within 0.3 s on the same object count up), the drag sequence once
// the pointer moved the drag threshold from where it went down, drop, scroll, and the deselect
// of a press that lands away from the selection.
class PointerInputModule {
 public:
  static constexpr double kMultiClickSeconds = 0.3;
  static constexpr int kMousePointerId = -1;

  PointerInputModule() = default;
  PointerInputModule(const PointerInputModule&) = delete;
  PointerInputModule& operator=(const PointerInputModule&) = delete;

  void process(EventSystem& system);
  // The pointer's data; null when it is not down (touches) or there is no mouse.
  PointerEventData* pointerData(int pointerId);
  bool isPointerOverGameObject(int pointerId) const;
  bool anyPointerOverGameObject() const;
  // Forgets every pointer. Asked from a handler while events go out (a click that switches the
  // event system off), it waits until the module is done with them.
  void clear();

 private:
  void processPointers(EventSystem& system);
  PointerEventData& dataFor(EventSystem& system, int pointerId, bool& created);
  void raycast(EventSystem& system, PointerEventData& data);
  void processPress(EventSystem& system, PointerEventData& data, bool pressed, bool released,
                    bool touch);
  void processDrag(EventSystem& system, PointerEventData& data);
  static void handleEnterExit(PointerEventData& data, const std::shared_ptr<GameObject>& enter);
  static void setPointerPress(PointerEventData& data, std::shared_ptr<GameObject> go);

  std::map<int, std::unique_ptr<PointerEventData>> pointers_;
  bool processing_ = false;
  bool clearPending_ = false;
};

}  // namespace engine
