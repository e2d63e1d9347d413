/*
 * Publishes touches, mouse, keys, axes and virtual buttons to scripts. The phase enum and the
 * Touch class come first, because GetTouch on the input class returns a Touch, which in turn
 * carries a phase. Everything on the input class is static and asks engine::Input at the moment of
 * the call, so nothing is cached here. Most answers describe the current frame, and a script has
 * to ask again in the next one.
 */
#include "engine/input/Input.h"

#include <string>

#include "script/Class.h"

namespace bind {

namespace {
// An empty tag that gives the script class a C++ type; the state lives behind engine::Input's
// static functions.
struct InputFacade {};
}  // namespace

void publishInput(script::Runtime& rt) {
  using engine::Input;
  using engine::Touch;
  using engine::TouchPhase;
  // A touch can finish as Ended or as Canceled, so a script that releases something when the
  // finger goes has to handle both. Waiting for Ended alone would miss a touch the system took
  // away.
  script::Enum<TouchPhase>(rt, "Engine.TouchPhase", "Where a finger is in its touch.")
      .value("Began", TouchPhase::Began, "It went down this frame.")
      .value("Moved", TouchPhase::Moved, "It moved this frame.")
      .value("Stationary", TouchPhase::Stationary, "It is down and did not move.")
      .value("Ended", TouchPhase::Ended, "It lifted this frame.")
      .value("Canceled", TouchPhase::Canceled, "The system took it away this frame.");
  // The members are read-only, as a touch reports what happened and a script has no way to
  // influence it. To follow one finger over several frames, compare fingerId and not the index
  // given to GetTouch: once the first finger is gone, the second one moves up to index 0 but keeps
  // its id.
  script::Class<Touch>(rt, "Engine.Touch", "One finger on the screen in this frame.")
      .readonly("fingerId", &Touch::fingerId, "The finger's id, the same while it is down.")
      .readonly("position", &Touch::position, "Screen pixels, origin bottom-left.")
      .readonly("deltaPosition", &Touch::deltaPosition, "Movement since the last frame.")
      .readonly("phase", &Touch::phase, "Where it is in its touch.")
      .readonly("tapCount", &Touch::tapCount, "Taps counted for this finger.");
  // Buttons and keys come in threes: the plain form stays true while held, and the Down and Up
  // forms are true only in the frame of the change. A script that skips a frame can therefore miss
  // a Down or an Up. Names and indices are forwarded as given, with no check at this level.
  script::Class<InputFacade>(rt, "Engine.Input", "Touches, mouse, keys, axes and buttons.")
      .staticProperty(
          "touchCount", [] { return Input::touchCount(); }, "Fingers down this frame.")
      .function("GetTouch", [](int index) { return Input::getTouch(index); },
                {"The index-th finger in the order they went down.", {"index"}})
      .staticProperty(
          "mousePresent", [] { return Input::mousePresent(); }, "A mouse has been seen.")
      .staticProperty(
          "mousePosition",
          [] {
            // The engine's position has two components, while scripts get a Vector3 that can be
            // used directly where a 3D point is wanted. z is fixed at 0, so (120, 45) becomes
            // (120, 45, 0).
            const auto p = Input::mousePosition();
            return engine::Vector3(p.x, p.y, 0);
          },
          "The mouse in screen pixels.")
      .staticProperty(
          "mouseScrollDelta", [] { return Input::mouseScrollDelta(); },
          "The wheel's movement this frame.")
      .staticProperty(
          "anyKey", [] { return Input::anyKey(); }, "Some key is held.")
      .staticProperty(
          "inputString", [] { return Input::inputString(); }, "Text typed this frame.")
      .function("GetMouseButton", [](int b) { return Input::getMouseButton(b); },
                {"The button (0 left, 1 right, 2 middle) is held.", {"button"}})
      .function("GetMouseButtonDown", [](int b) { return Input::getMouseButtonDown(b); },
                {"The button went down this frame.", {"button"}})
      .function("GetMouseButtonUp", [](int b) { return Input::getMouseButtonUp(b); },
                {"The button went up this frame.", {"button"}})
      .function("GetKey", [](std::string name) { return Input::getKey(name); },
                {"The key (\"space\", \"a\", \"return\"...) is held.", {"name"}})
      .function("GetKeyDown", [](std::string name) { return Input::getKeyDown(name); },
                {"The key went down this frame.", {"name"}})
      .function("GetKeyUp", [](std::string name) { return Input::getKeyUp(name); },
                {"The key went up this frame.", {"name"}})
      .function("GetAxis", [](std::string name) { return Input::getAxis(name); },
                {"An axis (Horizontal, Vertical, Mouse X...) in -1..1.", {"axisName"}})
      .function("GetAxisRaw", [](std::string name) { return Input::getAxisRaw(name); },
                {"An axis without smoothing.", {"axisName"}})
      .function("GetButton", [](std::string name) { return Input::getButton(name); },
                {"A virtual button (Fire1, Jump, Submit...) is held.", {"buttonName"}})
      .function("GetButtonDown", [](std::string name) { return Input::getButtonDown(name); },
                {"The virtual button went down this frame.", {"buttonName"}})
      .function("GetButtonUp", [](std::string name) { return Input::getButtonUp(name); },
                {"The virtual button went up this frame.", {"buttonName"}});
}

}  // namespace bind
