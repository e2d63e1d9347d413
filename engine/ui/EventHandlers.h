/*
 * Gives each UI event its own one-method interface, so a component takes part in an event just by
 * inheriting that interface. ExecuteEvents finds the handlers with dynamic_cast on an object's
 * components and calls them through a member pointer. Pointer, drag, drop and scroll events carry
 * PointerEventData; the selection and submit events carry BaseEventData.
 */
#pragma once

namespace engine {

// Forward declarations are enough because the handlers take their data by reference.
class BaseEventData;
class PointerEventData;

// The UI events a component can take. A component implements the ones it handles; the event
// system raises each on the objects the pointer and the selection name.
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void onPointerEnter(PointerEventData& data) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void onPointerExit(PointerEventData& data) = 0;
};
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(PointerEventData& data) = 0;
};
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void onInitializePotentialDrag(PointerEventData& data) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(PointerEventData& data) = 0;
};
class DropHandler {
 public:
  virtual ~DropHandler() = default;
  virtual void onDrop(PointerEventData& data) = 0;
};
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void onScroll(PointerEventData& data) = 0;
};
// EventSystem raises this once the selection has changed, so the current selection is already the
// new object. Changing the selection from inside the handler is refused.
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void onSelect(BaseEventData& data) = 0;
};
// Raised before the matching select event, while the old object is still the current selection.
class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void onDeselect(BaseEventData& data) = 0;
};
// The current event system raises this on its selection each update, before it processes the
// pointers.
class UpdateSelectedHandler {
 public:
  virtual ~UpdateSelectedHandler() = default;
  virtual void onUpdateSelected(BaseEventData& data) = 0;
};
class SubmitHandler {
 public:
  virtual ~SubmitHandler() = default;
  virtual void onSubmit(BaseEventData& data) = 0;
};

}  // namespace engine
