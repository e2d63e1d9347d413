#pragma once

#include <memory>
#include <vector>

#include "engine/Values.h"

namespace engine {

class EventSystem;
class GameObject;
class GraphicRaycaster;

// What a pointer hit: the object, and where it sits in the drawing order.
struct RaycastResult {
  std::shared_ptr<GameObject> gameObject;
  GraphicRaycaster* module = nullptr;
  int sortingOrder = 0;  // of the canvas
  int depth = 0;         // drawing order within the canvas; higher is in front
  Vector2 screenPosition{0, 0};
  Vector3 worldPosition{0, 0, 0};
  bool isValid() const { return gameObject != nullptr; }
};

// Data handed to every UI event.
class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
  virtual ~BaseEventData() = default;

  EventSystem* eventSystem;
  // A handler may use the event up so that others leave it alone.
  bool used = false;
  void use() { used = true; }
  // The event system's selected object when the event was raised.
  std::shared_ptr<GameObject> selectedObject() const;
};

// Data of a pointer's events: where it is and where it went down, what it entered, pressed and
// drags.
class PointerEventData : public BaseEventData {
 public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  using BaseEventData::BaseEventData;

  int pointerId = -1;  // finger id; -1, -2, -3 the mouse buttons
  InputButton button = InputButton::Left;
  Vector2 position{0, 0};
  Vector2 delta{0, 0};
  Vector2 pressPosition{0, 0};
  Vector2 scrollDelta{0, 0};
  int clickCount = 0;
  double clickTime = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;

  std::shared_ptr<GameObject> pointerEnter;
  std::shared_ptr<GameObject> pointerPress;
  std::shared_ptr<GameObject> lastPress;
  std::shared_ptr<GameObject> rawPointerPress;
  std::shared_ptr<GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<std::shared_ptr<GameObject>> hovered;

  bool isPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
