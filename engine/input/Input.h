#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Values.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

// One injected input event. Due in the frame it names, or the first frame whose unscaled time
// has reached `time`, or (neither given) the next frame.
struct InputEvent {
  enum class Kind {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseMove,
    MouseDown,
    MouseUp,
    Scroll,
    KeyDown,
    KeyUp,
    Axis,
    ButtonDown,
    ButtonUp,
    Text
  };
  Kind kind = Kind::TouchDown;
  int pointerId = 0;       // finger id, or mouse button (0 left, 1 right, 2 middle)
  Vector2 position{0, 0};  // screen pixels, origin bottom-left; scroll: the wheel's delta
  std::string name;        // key, axis or virtual button
  float value = 0;         // axis value
  std::optional<long long> frame;
  std::optional<double> time;

  static std::optional<Kind> kindFromName(std::string_view name);
  static const char* kindName(Kind kind);
};

// Touches, mouse, keys, axes and virtual buttons, all fed by injected events (a test, an input
// file) and read on the main thread. The state is that of the current frame: the frame loop
// applies the events due at the start of each frame, whether anything reads them or not.
// Events are taken in order of due time, those due together in the order injected; a finger,
// mouse button or key changes at most once per frame (a down and an up due in the same frame
// are seen in two frames, in order).
class Input {
 public:
  static void inject(InputEvent event);
  static std::size_t pendingEvents();
  // Drops the state and every waiting event.
  static void reset();
  // Brings the state to the current frame; the frame loop calls it first thing in a frame.
  static void beginFrame();
  // Waiting events the last frame looked at (those it took or held back): the cost of a
  // frame, which does not grow with the events still waiting.
  static std::size_t lastFrameWork();
  // A key name the keyboard has ("space", "a", "left shift", "f5", "[3]"…), any letter case.
  static bool isKeyName(std::string_view name);

  static int touchCount();
  // The i-th touch in the order the fingers went down; a default touch when out of range.
  static Touch getTouch(int index);
  static std::vector<Touch> touches();

  // A mouse event has been injected since the last reset (touch-only runs have no mouse).
  static bool mousePresent();
  static Vector2 mousePosition();
  static Vector2 mouseDelta();
  static Vector2 mouseScrollDelta();
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);

  // Keys by name ("space", "a", "left", "return", "escape", "left shift"…), any letter case.
  static bool getKey(std::string_view name);
  static bool getKeyDown(std::string_view name);
  static bool getKeyUp(std::string_view name);
  static bool anyKey();
  // Text typed this frame (UTF-8), for input fields.
  static const std::string& inputString();

  // An injected axis value wins; otherwise Horizontal and Vertical follow the arrow and WASD keys
  // (-1, 0, 1), "Mouse X" and "Mouse Y" the mouse's movement, "Mouse ScrollWheel" the wheel.
  static float getAxis(std::string_view name);
  static float getAxisRaw(std::string_view name) { return getAxis(name); }
  // Virtual buttons: injected by name, or held through their keys (Fire1 left ctrl or the left
  // mouse button, Fire2 left alt or the right one, Fire3 left shift or the middle one, Jump space,
  // Submit return or enter, Cancel escape).
  static bool getButton(std::string_view name);
  static bool getButtonDown(std::string_view name);
  static bool getButtonUp(std::string_view name);

 private:
  static void sync();
};

}  // namespace engine
