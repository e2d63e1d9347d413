/*
 * Publishes the UI's event objects, the pointer button enum and the event system component to
 * scripts. The event classes come first, base before derived, and the event system last, as a
 * component class that AddComponent and GetComponent can resolve. Game objects cross to scripts as
 * weak handles, through weakGo where the engine holds a shared pointer and through weakOf for the
 * raw pointer to the current event system. A script therefore never keeps an object alive by
 * holding on to an event's target.
 */
#include "engine/ui/EventSystem.h"

#include <memory>

#include "bind/ComponentClasses.h"
#include "bind/Handles.h"
#include "engine/GameObject.h"
#include "engine/ui/EventData.h"
#include "script/Class.h"

namespace bind {

namespace {

// The return converts the shared pointer to a weak one, so the caller gains no ownership. An empty
// pointer gives an empty handle, which lets the getters below pass on a missing target without a
// test of their own.
std::weak_ptr<engine::GameObject> weakGo(const std::shared_ptr<engine::GameObject>& go) {
  return go;
}

}  // namespace

void publishEventSystem(script::Runtime& rt) {
  using engine::BaseEventData;
  using engine::EventSystem;
  using engine::PointerEventData;
  // This has to precede PointerEventData, which names it as its base. `used` has a getter and no
  // setter, so a script can change it only through Use, by way of the engine's own use().
  script::Class<BaseEventData>(rt, "Engine.EventSystems.BaseEventData",
                               "What every UI event carries.")
      .property(
          "selectedObject", [](BaseEventData& d) { return weakGo(d.selectedObject()); },
          "The event system's selection when the event was raised.")
      .property(
          "used", [](BaseEventData& d) { return d.used; }, "A handler used the event up.")
      .method(
          "Use", [](BaseEventData& d) { d.use(); }, "Marks the event used.");
  // Published ahead of PointerEventData, whose `button` member has this type.
  script::Enum<PointerEventData::InputButton>(rt, "Engine.EventSystems.InputButton",
                                              "The mouse button of a pointer.")
      .value("Left", PointerEventData::InputButton::Left, "The left button (and touches).")
      .value("Right", PointerEventData::InputButton::Right, "The right button.")
      .value("Middle", PointerEventData::InputButton::Middle, "The middle button.");
  // Plain values are bound straight to their members as read-only, while the members that refer to
  // objects go through weakGo, because binding those directly would expose the shared pointer
  // itself. pointerCurrentRaycast hands over just the object of the hit, not the rest of the
  // raycast result.
  script::Class<PointerEventData>(rt, "Engine.EventSystems.PointerEventData",
                                  "A pointer's place and what it pressed, entered and drags.")
      .base<BaseEventData>()
      .readonly("pointerId", &PointerEventData::pointerId, "Finger id, or -1 for the mouse.")
      .readonly("button", &PointerEventData::button, "The mouse button.")
      .readonly("position", &PointerEventData::position, "Screen pixels, origin bottom-left.")
      .readonly("delta", &PointerEventData::delta, "Movement since the last frame.")
      .readonly("pressPosition", &PointerEventData::pressPosition, "Where it went down.")
      .readonly("scrollDelta", &PointerEventData::scrollDelta, "The wheel's movement.")
      .readonly("clickCount", &PointerEventData::clickCount, "Clicks in a quick row.")
      .readonly("clickTime", &PointerEventData::clickTime, "Unscaled time of the last press.")
      .readonly("dragging", &PointerEventData::dragging, "A drag is under way.")
      .property(
          "pointerEnter", [](PointerEventData& d) { return weakGo(d.pointerEnter); },
          "The object it is over.")
      .property(
          "pointerPress", [](PointerEventData& d) { return weakGo(d.pointerPress); },
          "The object it pressed.")
      .property(
          "lastPress", [](PointerEventData& d) { return weakGo(d.lastPress); },
          "The object it pressed before.")
      .property(
          "rawPointerPress", [](PointerEventData& d) { return weakGo(d.rawPointerPress); },
          "The object hit when it went down, handler or not.")
      .property(
          "pointerDrag", [](PointerEventData& d) { return weakGo(d.pointerDrag); },
          "The object it drags.")
      .property(
          "pointerCurrentRaycast",
          [](PointerEventData& d) { return weakGo(d.pointerCurrentRaycast.gameObject); },
          "The object of its current hit.")
      .method(
          "IsPointerMoving", [](PointerEventData& d) { return d.isPointerMoving(); },
          "It moved this frame.");
  // Going through ComponentClasses stores the add and get entries under this full name, in
  // addition to creating the script class. IsPointerOverGameObject is registered twice under one
  // name, once without arguments and once with a pointer id.
  ComponentClasses::publish<EventSystem>(rt, "Engine.EventSystems.EventSystem",
                                         "The UI's selection and pointer events.")
      .staticProperty(
          "current", [] { return weakOf(EventSystem::current()); },
          "The event system in charge (the one enabled last).")
      .property(
          "currentSelectedGameObject",
          [](EventSystem& s) { return weakGo(s.currentSelectedGameObject()); },
          "The selected object.")
      .field("pixelDragThreshold", &EventSystem::pixelDragThreshold,
             "Pixels a pointer moves before a drag begins.")
      .method("SetSelectedGameObject",
              [](EventSystem& s, engine::GameObject* go) {
                // The argument arrives as a raw pointer, null for nil, while the engine call wants
                // shared ownership, so shared() supplies the owning pointer. Null is passed on to
                // clear the selection and must not be dereferenced, hence the test.
                s.setSelectedGameObject(go ? go->shared() : nullptr);
              },
              {"Deselects the old selection and selects this object (nil: none).", {"selected"}})
      .method(
          "IsPointerOverGameObject", [](EventSystem& s) { return s.isPointerOverGameObject(); },
          "Some pointer is over a UI object.")
      .method("IsPointerOverGameObject",
              [](EventSystem& s, int id) { return s.isPointerOverGameObject(id); },
              {"That pointer (finger id, -1 the mouse) is over a UI object.", {"pointerId"}});
}

}  // namespace bind
