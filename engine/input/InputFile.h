#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// A script of input events, one JSON object per line, replayed through Input:
//   {"frame": 40, "kind": "tap", "pointer": 0, "position": [667, 375]}
//   {"time": 2.5, "kind": "keyDown", "key": "space"}
// "frame" (from 1, the first frame of the run) or "time" (seconds of unscaled time) says when;
// "kind" is an InputEvent kind name or "tap" (a touch down and, a frame later, up). Touches and
// mouse events take "pointer" (finger id or mouse button, default 0) and "position" (screen
// pixels, origin bottom-left); keys "key"; axes "name" and "value"; virtual buttons "name";
// scroll "delta" ([x, y]). Blank lines and lines starting with # are skipped.
//
// Events are replayed in order of due time, lines due together in file order. Lines of one
// finger, key, button or axis (or of the mouse, or of typed text) use either "frame" or
// "time": their order between the two would depend on the frame rate, so such a file is
// refused. Positions, deltas and values are finite and within kMaxCoordinate.
class InputFile {
 public:
  static constexpr double kMaxCoordinate = 1e6;
  // A replay script is a few thousand lines; anything far bigger is not one.
  static constexpr std::size_t kMaxBytes = 16u << 20;

  // False with `error` ("line N: reason") at the first line that is not an event. What a
  // line has that is ignored (fields its kind does not read, key names no keyboard has, a
  // touch without a position) adds to `warnings`: one line per kind of fault for the text.
  static bool parse(std::string_view text, std::vector<InputEvent>& out, std::string* error,
                    std::vector<std::string>* warnings = nullptr);
  // The same for a file: a regular file, or a pipe that something writes to.
  static bool load(const std::string& path, std::vector<InputEvent>& out, std::string* error,
                   std::vector<std::string>* warnings = nullptr);
  // Loads the file, logs its warnings ("<path>: ...") and hands every event to Input.
  static bool replay(const std::string& path, std::string* error);
};

}  // namespace engine
