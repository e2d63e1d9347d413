/*
 * Publishes fingers, finger events, the measures taken over several fingers, and two gesture
 * components. A script subscribes by reading an event property such as onTap, which yields a
 * handle to the event inside the component, and calling AddListener on it. The function is then
 * run with the finger each time the event is raised, until its handle is given to RemoveListener
 * or the listeners are cleared. Finger and FingerEvent are published before the components whose
 * events use them.
 */
#include <memory>
#include <vector>

#include "bind/ComponentClasses.h"
#include "engine/Camera.h"
#include "engine/gesture/Finger.h"
#include "engine/gesture/FingerManager.h"
#include "engine/gesture/FingerTap.h"
#include "engine/gesture/GestureSelectable.h"
#include "script/Class.h"

namespace bind {

namespace {

// An empty tag type that gives the script class FingerManager a C++ type of its own. Its members
// are static and forward to engine::FingerManager, so no instance is needed.
struct FingersFacade {};

// Makes a handle to an event that is a member of a component. The event has no reference count of
// its own, so its lifetime has to be tied to its owner's. The owner must already be held by a
// shared pointer, or shared_from_this throws.
template <class W, class E>
std::weak_ptr<E> eventOf(W& owner, E& event) {
  // The aliasing constructor shares the owner's reference count but points at the event. The
  // temporary shared pointer dies on return, and the weak one left expires together with the
  // component, so a script that kept onTap cannot reach into a destroyed owner.
  return std::shared_ptr<E>(std::static_pointer_cast<W>(owner.shared_from_this()), &event);
}

}  // namespace

void publishGestures(script::Runtime& rt) {
  using engine::Finger;
  using engine::FingerManager;
  using FingerEvent = engine::UiEvent<const Finger&>;
  // GetWorldPosition is registered twice under one name: the form without a camera leaves that
  // choice to the engine, and the other passes the given camera on.
  script::Class<Finger>(rt, "Engine.Gestures.Finger", "One finger as the gestures see it.")
      .readonly("index", &Finger::index, "The finger id; -1 for the mouse.")
      .readonly("screenPosition", &Finger::screenPosition, "Screen pixels, origin bottom-left.")
      .readonly("lastScreenPosition", &Finger::lastScreenPosition, "Where it was last frame.")
      .readonly("startScreenPosition", &Finger::startScreenPosition, "Where it went down.")
      .readonly("age", &Finger::age, "Seconds since it went down.")
      .readonly("set", &Finger::set, "Down now.")
      .readonly("down", &Finger::down, "Went down this frame.")
      .readonly("up", &Finger::up, "Went up this frame.")
      .readonly("tap", &Finger::tap, "Went up this frame as a tap.")
      .readonly("tapCount", &Finger::tapCount, "Taps in a quick row.")
      .readonly("startedOverGui", &Finger::startedOverGui, "It went down over a UI object.")
      .property(
          "screenDelta", [](Finger& f) { return f.screenDelta(); }, "Movement this frame.")
      .method("GetWorldPosition",
              [](Finger& f, float distance) { return f.getWorldPosition(distance); },
              {"The point this far in front of the main camera under the finger.", {"distance"}})
      .method(
          "GetWorldPosition",
          [](Finger& f, float distance, engine::Camera* camera) {
            return f.getWorldPosition(distance, camera);
          },
          {"The point this far in front of the camera under the finger.", {"distance", "camera"}});
  // A single class serves the tap, select and deselect events alike, since they share the type
  // FingerEvent.
  script::Class<FingerEvent>(rt, "Engine.Gestures.FingerEvent", "An event with a finger.")
      .method("AddListener",
              [](FingerEvent& e, script::FunctionRef fn) {
                // `fn` is captured by value because the listener outlives this call; a reference
                // would dangle as soon as AddListener returned. The integer returned is the one
                // RemoveListener expects, so a script that wants to unsubscribe later has to keep
                // it.
                return e.addListener([fn](const Finger& f) { fn.invoke(f); });
              },
              {"Calls the function with the finger; returns a handle.", {"call"}})
      .method("RemoveListener", [](FingerEvent& e, int h) { e.removeListener(h); },
              {"Drops a listener by its handle.", {"handle"}})
      .method(
          "RemoveAllListeners", [](FingerEvent& e) { e.removeAllListeners(); },
          "Drops every listener.");
  // The measures take their fingers as a list, so a script can pass the result of GetFingers or a
  // selection of its own. The pinch ratio is last frame's spread over this one's: fingers going
  // from 100 to 200 pixels apart give 0.5, so moving apart gives less than 1.
  script::Class<FingersFacade>(rt, "Engine.Gestures.FingerManager",
                               "The fingers down and the measures of gestures.")
      .staticProperty(
          "Fingers", [] { return FingerManager::fingers(); }, "Fingers down or lifted this frame.")
      .function("GetFingers", [](bool ignoreGui) { return FingerManager::getFingers(ignoreGui); },
                {"Fingers down, without those that started over UI when asked.",
                 {"ignoreStartedOverGui"}})
      .function("GetPinchRatio",
                [](std::vector<Finger> f) { return FingerManager::getPinchRatio(f); },
                {"Last frame's spread over this frame's (1 for under two fingers).", {"fingers"}})
      .function("GetScreenDelta",
                [](std::vector<Finger> f) { return FingerManager::getScreenDelta(f); },
                {"How far the fingers' centre moved this frame.", {"fingers"}})
      .function("GetScreenCenter",
                [](std::vector<Finger> f) { return FingerManager::getScreenCenter(f); },
                {"The fingers' mean position.", {"fingers"}});
  using engine::FingerTap;
  // The two fields are bound directly, so a script's write takes effect without a setter, while
  // onTap has no setter and can only be listened to.
  ComponentClasses::publish<FingerTap>(rt, "Engine.Gestures.FingerTap",
                                       "Raises an event for every finger tap.")
      .field("ignoreStartedOverGui", &FingerTap::ignoreStartedOverGui,
             "Leaves out fingers that started over UI.")
      .field("requiredTapCount", &FingerTap::requiredTapCount, "Only this tap of a row (0: any).")
      .property(
          "onTap", [](FingerTap& t) { return eventOf(t, t.onTap); }, "Runs with the finger.");
  using engine::GestureSelectable;
  // The script name is Selectable, not the C++ name, and that full name is also the key under
  // which AddComponent and GetComponent find it.
  ComponentClasses::publish<GestureSelectable>(rt, "Engine.Gestures.Selectable",
                                               "An object fingers select.")
      .property(
          "isSelected", [](GestureSelectable& s) { return s.isSelected(); }, "It is selected.")
      .field("deselectOnUp", &GestureSelectable::deselectOnUp,
             "Lifting the finger that selected it deselects it.")
      .property(
          "onSelect", [](GestureSelectable& s) { return eventOf(s, s.onSelect); },
          "Runs with the finger when it is selected.")
      .property(
          "onDeselect", [](GestureSelectable& s) { return eventOf(s, s.onDeselect); },
          "Runs when it is deselected.")
      .method(
          "Select", [](GestureSelectable& s) { s.select(); }, "Selects it.")
      .method(
          "Deselect", [](GestureSelectable& s) { s.deselect(); }, "Deselects it.");
}

}  // namespace bind
