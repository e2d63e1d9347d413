/*
 * Registers the engine's UI widgets, their events and a scroll enum as script classes under
 * Engine.UI. publishWidgets does it in one pass: the event classes first, then Selectable, then
 * the widgets. State stays in the engine objects, and the lambdas forward reads, writes and calls
 * to them. Events reach scripts through eventOf as handles tied to the owning widget.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bind/ComponentClasses.h"
#include "bind/Handles.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "script/Class.h"

namespace bind {

namespace {

// A widget's event as a script handle that lives as long as the widget.
template <class W, class E>
std::weak_ptr<E> eventOf(W& widget, E& event) {
  // The aliasing constructor yields a pointer to the event that shares the widget's control block,
  // since the event is a member of the widget and has no owner of its own. The shared pointer is a
  // temporary; only its weak form is returned, so the handle does not keep the widget alive and
  // expires with the widget's last owner. The widget must already be owned by a shared_ptr, or
  // shared_from_this throws.
  return std::shared_ptr<E>(std::static_pointer_cast<W>(widget.shared_from_this()), &event);
}

// Publishes one event class. No function parameter mentions E or A, so callers must spell both
// out, and A has to match the arguments of E because it types both the listener and Invoke:
// UiEvent<float> goes with float, UiEvent<> with an empty pack. The calls below pass one argument
// name per entry of A.
template <class E, class... A>
void publishEvent(script::Runtime& rt, const char* name, const char* doc,
                  std::vector<std::string> argNames = {}) {
  script::Class<E>(rt, name, doc)
      .method(
          "AddListener",
          [](E& e, script::FunctionRef fn) {
            // The function is captured by copy, so the listener has its own FunctionRef after this
            // call returns. The handle goes straight back to the script; a script that discards it
            // can only undo the registration with RemoveAllListeners.
            return e.addListener([fn](A... args) { fn.invoke(args...); });
          },
          {"Calls the function on every invoke; returns a handle for RemoveListener.", {"call"}})
      .method("RemoveListener", [](E& e, int handle) { e.removeListener(handle); },
              {"Drops the listener AddListener returned this handle for.", {"handle"}})
      .method(
          "RemoveAllListeners", [](E& e) { e.removeAllListeners(); }, "Drops every listener.")
      .method("Invoke", [](E& e, A... args) { e.invoke(args...); },
              {"Calls every listener.", std::move(argNames)});
}

}  // namespace

// Event classes come before the widgets whose properties hand them out, and Selectable before the
// four widgets that name it as their base. A widget event with another argument type needs its own
// publishEvent line.
void publishWidgets(script::Runtime& rt) {
  using engine::UiEvent;
  using engine::Vector2;
  publishEvent<UiEvent<>>(rt, "Engine.UI.UIEvent", "A widget event without arguments.");
  publishEvent<UiEvent<bool>, bool>(rt, "Engine.UI.UIEventBool", "A widget event with a flag.",
                                    {"value"});
  publishEvent<UiEvent<float>, float>(rt, "Engine.UI.UIEventFloat", "A widget event with a number.",
                                      {"value"});
  // A repeats the const reference of the event's own argument, so the listener lambda takes the
  // text by reference instead of copying it.
  publishEvent<UiEvent<const std::string&>, const std::string&>(
      rt, "Engine.UI.UIEventString", "A widget event with a text.", {"text"});
  publishEvent<UiEvent<Vector2>, Vector2>(rt, "Engine.UI.UIEventVector2",
                                          "A widget event with a 2-vector.", {"value"});

  using engine::Selectable;
  // The interactable field is the widget's own flag, while IsInteractable asks the engine for the
  // combined answer, so the first can be true while the second is false.
  script::Class<Selectable>(rt, "Engine.UI.Selectable",
                            "A widget pointers press and the event system selects.")
      .base<engine::Component>()
      .field("interactable", &Selectable::interactable, "It takes input.")
      .method(
          "IsInteractable", [](Selectable& s) { return s.isInteractable(); },
          "Its flag and the canvas groups above allow input.")
      .method(
          "Select", [](Selectable& s) { s.select(); }, "Makes it the selection.");

  using engine::Button;
  // onClick gets no setter, as with the other event properties below: scripts add listeners to the
  // event they read and cannot put another in its place.
  ComponentClasses::publish<Button, Selectable>(rt, "Engine.UI.Button",
                                                "A button with a click event.")
      .property(
          "onClick", [](Button& b) { return eventOf(b, b.onClick); },
          "Runs when it is clicked or submitted.");

  using engine::Toggle;
  using engine::ToggleGroup;
  ComponentClasses::publish<ToggleGroup>(rt, "Engine.UI.ToggleGroup",
                                         "Toggles of which at most one is on.")
      .field("allowSwitchOff", &ToggleGroup::allowSwitchOff, "All may be off.")
      .method(
          "AnyTogglesOn", [](ToggleGroup& g) { return g.anyTogglesOn(); }, "One is on.")
      .method(
          "SetAllTogglesOff", [](ToggleGroup& g) { g.setAllTogglesOff(); },
          "Turns every toggle off.");
  // Reading group gives a weak handle, so a script that holds it does not keep the group alive; a
  // toggle without a group gives an empty one.
  ComponentClasses::publish<Toggle, Selectable>(rt, "Engine.UI.Toggle", "An on/off switch.")
      .property(
          "isOn", [](Toggle& t) { return t.isOn(); }, [](Toggle& t, bool on) { t.setIsOn(on); },
          "On; setting it runs onValueChanged when it changes.")
      .property(
          "group", [](Toggle& t) { return weakOf(t.group()); },
          [](Toggle& t, ToggleGroup* g) {
            // Ownership is recovered from the object itself. A new shared_ptr built from g would
            // start a second count and delete the group twice. The null test comes first because
            // shared_from_this needs an object.
            t.setGroup(g ? std::static_pointer_cast<ToggleGroup>(g->shared_from_this()) : nullptr);
          },
          "Its toggle group (nil: none).")
      .property(
          "onValueChanged", [](Toggle& t) { return eventOf(t, t.onValueChanged); },
          "Runs with the new state.")
      .method("SetIsOnWithoutNotify", [](Toggle& t, bool on) { t.setIsOnWithoutNotify(on); },
              {"Sets the state without running onValueChanged.", {"value"}});

  using engine::Slider;
  // Writes to value and normalizedValue go through the slider's setters. minValue, maxValue and
  // wholeNumbers are bound as plain members, so writing one only stores it and does not by itself
  // run onValueChanged.
  ComponentClasses::publish<Slider, Selectable>(rt, "Engine.UI.Slider",
                                                "A value picked along a track.")
      .property(
          "value", [](Slider& s) { return s.value(); }, [](Slider& s, float v) { s.setValue(v); },
          "The value, within minValue..maxValue.")
      .property(
          "normalizedValue", [](Slider& s) { return s.normalizedValue(); },
          [](Slider& s, float v) { s.setNormalizedValue(v); }, "The value in 0..1.")
      .field("minValue", &Slider::minValue, "The lowest value.")
      .field("maxValue", &Slider::maxValue, "The highest value.")
      .field("wholeNumbers", &Slider::wholeNumbers, "Values are rounded.")
      .property(
          "onValueChanged", [](Slider& s) { return eventOf(s, s.onValueChanged); },
          "Runs with the new value.")
      .method("SetValueWithoutNotify", [](Slider& s, float v) { s.setValueWithoutNotify(v); },
              {"Sets the value without running onValueChanged.", {"value"}});

  using engine::InputField;
  // Focus is read-only as a property and changes through the two methods at the end.
  // characterLimit is a plain member, so lowering it does not by itself shorten text already
  // entered.
  ComponentClasses::publish<InputField, Selectable>(rt, "Engine.UI.InputField",
                                                    "A one-line text entry.")
      .property(
          "text", [](InputField& f) { return f.text(); },
          [](InputField& f, std::string t) { f.setText(std::move(t)); },
          "The text; setting it runs onValueChanged when it changes.")
      .field("characterLimit", &InputField::characterLimit, "Most characters (0: no limit).")
      .field("readOnly", &InputField::readOnly, "Typing is ignored.")
      .property(
          "isFocused", [](InputField& f) { return f.isFocused(); }, "It is being edited.")
      .property(
          "onValueChanged", [](InputField& f) { return eventOf(f, f.onValueChanged); },
          "Runs with the text after every change.")
      .property(
          "onEndEdit", [](InputField& f) { return eventOf(f, f.onEndEdit); },
          "Runs with the text when editing ends.")
      .property(
          "onSubmit", [](InputField& f) { return eventOf(f, f.onSubmit); },
          "Runs with the text when return is pressed.")
      .method(
          "ActivateInputField", [](InputField& f) { f.activateInputField(); }, "Starts editing.")
      .method(
          "DeactivateInputField", [](InputField& f) { f.deactivateInputField(); }, "Ends editing.");

  using engine::ScrollRect;
  // The values are listed by hand, so an enumerator added to MovementType needs a line here before
  // scripts can name it.
  script::Enum<ScrollRect::MovementType>(rt, "Engine.UI.ScrollRect.MovementType",
                                         "What a scroll view does at its edges.")
      .value("Unrestricted", ScrollRect::MovementType::Unrestricted, "Nothing stops it.")
      .value("Elastic", ScrollRect::MovementType::Elastic, "It stretches and springs back.")
      .value("Clamped", ScrollRect::MovementType::Clamped, "It stops.");
  // The getters for velocity and normalizedPosition return copies. Changing the y of a vector read
  // from normalizedPosition leaves the view where it is until the vector is assigned back; the two
  // per-axis properties avoid that round trip.
  ComponentClasses::publish<ScrollRect>(rt, "Engine.UI.ScrollRect",
                                        "A view whose content scrolls by dragging.")
      .property(
          "content", [](ScrollRect& s) { return s.content; },
          [](ScrollRect& s, engine::RectTransform* r) {
            // The cast is unchecked but holds, because r already has the static type
            // RectTransform; shared_from_this alone may return a pointer to a base class. A null r
            // assigns an empty pointer.
            s.content = r ? std::static_pointer_cast<engine::RectTransform>(r->shared_from_this())
                          : nullptr;
          },
          "The rectangle that moves.")
      .field("horizontal", &ScrollRect::horizontal, "It scrolls sideways.")
      .field("vertical", &ScrollRect::vertical, "It scrolls up and down.")
      .field("movementType", &ScrollRect::movementType, "What happens at the edges.")
      .field("elasticity", &ScrollRect::elasticity, "Seconds the spring-back takes, roughly.")
      .field("inertia", &ScrollRect::inertia, "It glides on when let go.")
      .field("decelerationRate", &ScrollRect::decelerationRate,
             "Share of the speed kept after one second.")
      .field("scrollSensitivity", &ScrollRect::scrollSensitivity, "Pixels per wheel step.")
      .property(
          "velocity", [](ScrollRect& s) { return s.velocity(); },
          [](ScrollRect& s, Vector2 v) { s.setVelocity(v); }, "Pixels per second.")
      .property(
          "normalizedPosition", [](ScrollRect& s) { return s.normalizedPosition(); },
          [](ScrollRect& s, Vector2 p) { s.setNormalizedPosition(p); },
          "0 at the left/bottom end, 1 at the right/top.")
      .property(
          "horizontalNormalizedPosition",
          [](ScrollRect& s) { return s.horizontalNormalizedPosition(); },
          [](ScrollRect& s, float v) { s.setHorizontalNormalizedPosition(v); },
          "The horizontal part of normalizedPosition.")
      .property(
          "verticalNormalizedPosition",
          [](ScrollRect& s) { return s.verticalNormalizedPosition(); },
          [](ScrollRect& s, float v) { s.setVerticalNormalizedPosition(v); },
          "The vertical part of normalizedPosition.")
      .property(
          "onValueChanged", [](ScrollRect& s) { return eventOf(s, s.onValueChanged); },
          "Runs with the normalized position when it moved.")
      .method(
          "StopMovement", [](ScrollRect& s) { s.stopMovement(); }, "Drops the velocity.");

  using engine::RecyclingList;
  // itemTemplate is held weakly and locked on each read, so the list does not keep the template
  // alive: something else has to own it, and the property reads as null once that owner lets go.
  ComponentClasses::publish<RecyclingList>(
      rt, "Engine.UI.RecyclingList",
      "An endless list on a scroll view: only the items in sight exist, as recycled copies.")
      .property(
          "totalCount", [](RecyclingList& l) { return l.totalCount(); },
          [](RecyclingList& l, std::int32_t n) { l.setTotalCount(n); },
          "Items in the list; the shown ones follow at once.")
      .property(
          "itemTemplate", [](RecyclingList& l) { return l.itemTemplate.lock(); },
          [](RecyclingList& l, std::shared_ptr<engine::GameObject> go) { l.itemTemplate = go; },
          "The object copied for each item shown.")
      .field("itemSize", &RecyclingList::itemSize, "Length of an item along the scroll axis.")
      .field("spacing", &RecyclingList::spacing, "Gap between items.")
      .field("paddingStart", &RecyclingList::paddingStart, "Space before the first item.")
      .property(
          "pooledCount",
          [](RecyclingList& l) { return static_cast<std::int32_t>(l.pooledCount()); },
          "Copies waiting in the pool.")
      .property(
          "isScrolling", [](RecyclingList& l) { return l.isScrolling(); },
          "A ScrollToCell is under way.")
      .method("SetItemCallback",
              [](RecyclingList& l, std::function<void(engine::Transform*, std::int32_t)> fn) {
                // An empty function is passed on as an empty callback. Wrapped in the lambda below
                // it would look like a real one, and calling it would throw
                // std::bad_function_call.
                if (!fn) {
                  l.setItemCallback({});
                  return;
                }
                // The list supplies a Transform reference while the script function is typed for a
                // pointer, so the lambda passes the address. Moving fn into the capture lets the
                // stored callback own it after this call returns.
                l.setItemCallback([fn = std::move(fn)](engine::Transform& t, int i) { fn(&t, i); });
              },
              {"Called with a copy's transform and the item's index each time it shows an item.",
               {"callback(transform, index)"}})
      .method(
          "ShownIndices", [](RecyclingList& l) { return l.shownIndices(); },
          "Indices of the items shown, in order (a host list: 0-based).")
      .method(
          "RefreshCells", [](RecyclingList& l) { l.refreshCells(); },
          "Calls the item callback again for every item shown.")
      .method("RefillCells", [](RecyclingList& l, std::int32_t start) { l.refillCells(start); },
              {"Shows the items from `startIndex` at the start of the view.", {"startIndex"}})
      .method(
          "ClearCells", [](RecyclingList& l) { l.clearCells(); },
          "Every copy back to the pool; nothing shown.")
      .method(
          "ScrollToCell",
          [](RecyclingList& l, std::int32_t index, float speed) { l.scrollToCell(index, speed); },
          {"Scrolls item `index` to the start of the view at `speed` pixels a second (0 or "
           "less: at once).",
           {"index", "speed"}});
}

}  // namespace bind
