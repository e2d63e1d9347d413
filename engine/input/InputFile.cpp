/*
 * Reads a text script of input events and queues them for replay. Loading reads the file into
 * memory, parsing turns its lines into events, and replay injects them in file order once the
 * whole script has been accepted. A bad line therefore leaves the input queue and the caller's
 * list as they were. Failures travel up as text, with the line number and then the path put in
 * front.
 */
#include "engine/input/InputFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {

// An absent key is accepted and leaves `out` at its default; a present one must have the right
// form.
bool readVector(const nlohmann::json& j, const char* key, Vector2& out, std::string* why) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
    *why = std::string("\"") + key + "\" is not [x, y]";
    return false;
  }
  out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  return true;
}

bool readString(const nlohmann::json& j, const char* key, std::string& out, std::string* why) {
  auto it = j.find(key);
  // An empty text is refused like a missing one. The type test comes before the get, which would
  // throw on another type.
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
    *why = std::string("\"") + key + "\" is missing or not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// One line into one or two events; false with `why`.
bool parseLine(const nlohmann::json& j, std::vector<InputEvent>& out, std::string* why) {
  if (!j.is_object()) {
    *why = "not a JSON object";
    return false;
  }
  InputEvent e;
  const auto frame = j.find("frame");
  const auto time = j.find("time");
  // The two sides are equal when both keys are missing or both are present, and either case is
  // refused.
  if ((frame == j.end()) == (time == j.end())) {
    *why = "needs exactly one of \"frame\" and \"time\"";
    return false;
  }
  if (frame != j.end()) {
    // A number written as 40.0 is refused too, since JSON parsing stores it as a float.
    if (!frame->is_number_integer() || frame->get<long long>() < 1) {
      *why = "\"frame\" is not a whole number from 1";
      return false;
    }
    e.frame = frame->get<long long>();
  } else {
    if (!time->is_number() || !(time->get<double>() >= 0)) {
      *why = "\"time\" is not a number of seconds";
      return false;
    }
    e.time = time->get<double>();
  }
  std::string kind;
  if (!readString(j, "kind", kind, why)) return false;
  if (auto p = j.find("pointer"); p != j.end()) {
    // Range-checked as a long long, so the narrowing to int below cannot lose anything.
    if (!p->is_number_integer() || p->get<long long>() < 0 || p->get<long long>() > 1000) {
      *why = "\"pointer\" is not an id from 0";
      return false;
    }
    e.pointerId = static_cast<int>(p->get<long long>());
  }
  if (!readVector(j, "position", e.position, why)) return false;
  using K = InputEvent::Kind;
  // Handled before the name lookup because "tap" is not a kind of its own. Both events copy the
  // same pointer, position and due moment.
  if (kind == "tap") {
    e.kind = K::TouchDown;
    out.push_back(e);
    e.kind = K::TouchUp;  // due together; a finger changes once per frame, so it comes next
    out.push_back(e);
    return true;
  }
  auto k = InputEvent::kindFromName(kind);
  if (!k) {
    *why = "unknown kind \"" + kind + "\"";
    return false;
  }
  e.kind = *k;
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp:
      if (!readString(j, "key", e.name, why)) return false;
      break;
    case K::ButtonDown:
    case K::ButtonUp:
      if (!readString(j, "name", e.name, why)) return false;
      break;
    case K::Text:
      // Typed text is carried in the name field, which is where Input reads it for this kind.
      if (!readString(j, "text", e.name, why)) return false;
      break;
    case K::Axis: {
      if (!readString(j, "name", e.name, why)) return false;
      auto v = j.find("value");
      if (v == j.end() || !v->is_number()) {
        *why = "\"value\" is missing or not a number";
        return false;
      }
      e.value = v->get<float>();
      break;
    }
    case K::Scroll:
      // The wheel's delta uses the position field, which Input adds to its scroll.
      if (!readVector(j, "delta", e.position, why)) return false;
      break;
    case K::MouseDown:
    case K::MouseUp:
      // Negative ids were already refused above, so the upper bound is enough.
      if (e.pointerId > 2) {
        *why = "mouse buttons are 0, 1 and 2";
        return false;
      }
      break;
    default:
      break;
  }
  out.push_back(e);
  return true;
}

}  // namespace

bool InputFile::parse(std::string_view text, std::vector<InputEvent>& out, std::string* error) {
  std::vector<InputEvent> events;
  std::istringstream in{std::string(text)};
  std::string line;
  // Counts blank and comment lines as well, so the number matches what an editor shows.
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    // The false turns exceptions off; a syntax error gives a discarded value instead, and the
    // default reason below then stands.
    const auto j = nlohmann::json::parse(line, nullptr, false);
    std::string why = "not valid JSON";
    if (j.is_discarded() || !parseLine(j, events, &why)) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  // Assigned only after the last line, so `out` is untouched on failure.
  out = std::move(events);
  return true;
}

bool InputFile::load(const std::string& path, std::vector<InputEvent>& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  // A replay script is a few thousand lines; anything far bigger is not one.
  constexpr std::streamsize kMaxBytes = 16 << 20;
  std::string text;
  char chunk[1 << 16];
  // The last, partial read sets the fail state but still has bytes to take. A file of 100000 bytes
  // gives 65536, then 34464, then 0, which ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Tested after each chunk, so an oversized file is dropped soon after the limit instead of
    // being read whole.
    if (static_cast<std::streamsize>(text.size()) > kMaxBytes) {
      if (error) *error = path + ": larger than 16 MiB";
      return false;
    }
  }
  std::string why;
  if (!parse(text, out, &why)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  return true;
}

bool InputFile::replay(const std::string& path, std::string* error) {
  std::vector<InputEvent> events;
  if (!load(path, events, error)) return false;
  for (auto& e : events) Input::inject(std::move(e));
  return true;
}

}  // namespace engine
