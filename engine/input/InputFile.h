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
class InputFile {
 public:
  // False with `error` ("line N: reason") at the first line that is not an event.
  static bool parse(std::string_view text, std::vector<InputEvent>& out, std::string* error);
  static bool load(const std::string& path, std::vector<InputEvent>& out, std::string* error);
  // Loads the file and hands every event to Input.
  static bool replay(const std::string& path, std::string* error);
};

}  // namespace engine
