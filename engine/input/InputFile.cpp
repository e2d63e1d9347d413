/*
 * Turns a text of one-line JSON objects into InputEvents and hands them to Input. Replaying a file
 * loads it, loading reads the text and parses it, and parsing goes line by line: JSON syntax
 * first, then the fields of the line, then whether its timing may be mixed with that of earlier
 * lines. Details that are ignored are gathered on the way and become warnings once the whole text
 * has passed. The first bad line stops everything with a reason that is passed up through the
 * callers, so a refused file changes neither the caller's events nor Input.
 */
#include "engine/input/InputFile.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/BoundedJson.h"
#include "engine/FileText.h"
#include "engine/Log.h"

namespace engine {

namespace {

using K = InputEvent::Kind;

bool inRange(double v) { return std::isfinite(v) && std::fabs(v) <= InputFile::kMaxCoordinate; }

std::string rangeText() {
  return "within \u00b1" + std::to_string(static_cast<long long>(InputFile::kMaxCoordinate));
}

// A missing key counts as success and leaves `out` as it was, so a caller that cares whether the
// key was there must look for it itself.
bool readVector(const nlohmann::json& j, const char* key, Vector2& out, std::string* why) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
    *why = std::string("\"") + key + "\" is not [x, y]";
    return false;
  }
  // Read as doubles so that the range is checked before narrowing: 1e300 is refused here instead
  // of overflowing a float.
  const double x = (*it)[0].get<double>();
  const double y = (*it)[1].get<double>();
  if (!inRange(x) || !inRange(y)) {
    *why = std::string("\"") + key + "\" is out of range (x and y are numbers " + rangeText() + ")";
    return false;
  }
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

// Unlike readVector, this makes the key required: a missing key, a value of another type and an
// empty string all fail with the same message.
bool readString(const nlohmann::json& j, const char* key, std::string& out, std::string* why) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) {
    *why = std::string("\"") + key + "\" is missing or not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool isTouch(K k) {
  return k == K::TouchDown || k == K::TouchMove || k == K::TouchUp || k == K::TouchCancel;
}
bool isMouse(K k) { return k == K::MouseMove || k == K::MouseDown || k == K::MouseUp; }

// The fields a line of this kind reads, besides "frame", "time" and "kind".
bool reads(K k, std::string_view field) {
  // MouseMove is kept out of this test because it has no button: a "pointer" on such a line is
  // noted as ignored.
  if (isTouch(k) || k == K::MouseDown || k == K::MouseUp)
    return field == "pointer" || field == "position";
  switch (k) {
    case K::MouseMove:
      return field == "position";
    case K::Scroll:
      return field == "delta";
    case K::KeyDown:
    case K::KeyUp:
      return field == "key";
    case K::Axis:
      return field == "name" || field == "value";
    case K::ButtonDown:
    case K::ButtonUp:
      return field == "name";
    case K::Text:
      return field == "text";
    default:
      return false;
  }
}

// What a line's timing is ordered with: lines of one group must all use "frame" or all
// "time". Empty for events whose order does not matter (the wheel adds up).
std::string orderGroup(const InputEvent& e) {
  // Each finger is a group of its own, so finger 0 may go by frame while finger 1 goes by time.
  // The mouse is one group whatever the button, since its moves and clicks share one position.
  if (isTouch(e.kind)) return "finger " + std::to_string(e.pointerId);
  if (isMouse(e.kind)) return "the mouse";
  // Key names are matched in any letter case, so "Space" and "space" must land in one group.
  // Buttons and axes below use the name as written. The cast to unsigned char is needed because
  // tolower is undefined for negative values other than EOF.
  std::string lowered = e.name;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp:
      return "key \"" + lowered + "\"";
    case K::ButtonDown:
    case K::ButtonUp:
      return "button \"" + e.name + "\"";
    case K::Axis:
      return "axis \"" + e.name + "\"";
    case K::Text:
      return "typed text";
    // Only Scroll gets here; touch and mouse kinds have returned above.
    default:
      return {};
  }
}

// What lines had that is ignored, gathered for one warning line per kind of fault.
class Notes {
 public:
  // These values index kTitles in write() and, through the ordered map, set the order of the
  // warnings, so a new kind needs a title at the same place.
  static constexpr int kField = 0, kKey = 1, kNoPosition = 2;

  // Repeats of a known `what` raise its count, but only the first kShown line numbers are stored.
  // A new one gets an entry while there is room and otherwise only adds to otherLines.
  void add(int kind, const std::string& what, int line) {
    Kind& k = kinds_[kind];
    for (auto& w : k.whats) {
      if (w.what != what) continue;
      ++w.count;
      if (w.lines.size() < kShown) w.lines.push_back(line);
      return;
    }
    // A few are named; the rest are counted (a hostile file may have a new name a line).
    if (k.whats.size() < kShown)
      k.whats.push_back({what, 1, {line}});
    else
      ++k.otherLines;
  }
  // Appends to `out` without clearing it. A kind that was never added has no entry in the map and
  // so gives no line.
  void write(std::vector<std::string>& out) const {
    static const char* const kTitles[] = {
        "fields that are not read are ignored: ",
        "unknown key names (no keyboard has them): ",
        "taps, touches and mouse events without \"position\" are at (0, 0): ",
    };
    for (const auto& [kind, k] : kinds_) {
      std::string text = kTitles[kind];
      for (std::size_t i = 0; i < k.whats.size(); ++i) {
        const What& w = k.whats[i];
        text += (i ? ", " : "") + w.what + (w.count > 1 ? " (lines " : " (line ");
        for (std::size_t l = 0; l < w.lines.size(); ++l)
          text += (l ? ", " : "") + std::to_string(w.lines[l]);
        // With seven uses of one field, five line numbers are stored and the text ends in "and 2
        // more".
        if (w.count > w.lines.size())
          text += " and " + std::to_string(w.count - w.lines.size()) + " more";
        text += ")";
      }
      if (k.otherLines) text += " and " + std::to_string(k.otherLines) + " more lines";
      out.push_back(text);
    }
  }

 private:
  static constexpr std::size_t kShown = 5;
  struct What {
    std::string what;
    std::size_t count;
    std::vector<int> lines;  // the first kShown
  };
  struct Kind {
    std::vector<What> whats;
    std::size_t otherLines = 0;
  };
  std::map<int, Kind> kinds_;
};

// One line into one or two events; false with `why`.
bool parseLine(const nlohmann::json& j, int line, std::vector<InputEvent>& out, Notes& notes,
               std::string* why) {
  if (!j.is_object()) {
    *why = "not a JSON object";
    return false;
  }
  InputEvent e;
  const auto frame = j.find("frame");
  const auto time = j.find("time");
  // Both sides are "is missing" flags, so they are equal when the line has both fields or neither.
  if ((frame == j.end()) == (time == j.end())) {
    *why = "needs exactly one of \"frame\" and \"time\"";
    return false;
  }
  if (frame != j.end()) {
    // An unsigned value above INT64_MAX would turn negative when read as signed, so it is compared
    // as unsigned first. A 0 passes this step and is refused by the next test; 40.5 is neither
    // kind of integer and fails here.
    const bool whole = frame->is_number_unsigned()
                           ? frame->get<std::uint64_t>() <= INT64_MAX
                           : frame->is_number_integer() && frame->get<std::int64_t>() >= 1;
    if (!whole || frame->get<std::int64_t>() < 1) {
      *why = "\"frame\" is not a whole number from 1";
      return false;
    }
    e.frame = frame->get<std::int64_t>();
  } else {
    // Zero is accepted here, while frames start at 1.
    if (!time->is_number() || !std::isfinite(time->get<double>()) || !(time->get<double>() >= 0)) {
      *why = "\"time\" is not a number of seconds";
      return false;
    }
    e.time = time->get<double>();
  }
  std::string kindName;
  if (!readString(j, "kind", kindName, why)) return false;
  // A tap is read as a touch down, so it takes the same fields and checks; its second event is
  // added at the end.
  const bool tap = kindName == "tap";
  const auto k = tap ? std::optional<K>(K::TouchDown) : InputEvent::kindFromName(kindName);
  if (!k) {
    *why = "unknown kind \"" + kindName + "\"";
    return false;
  }
  e.kind = *k;
  // Unread fields are only noted, whatever their value, and the line still counts.
  for (const auto& [field, value] : j.items()) {
    if (field != "frame" && field != "time" && field != "kind" && !reads(e.kind, field))
      notes.add(Notes::kField, "\"" + field + "\"", line);
  }
  if (reads(e.kind, "pointer")) {
    if (auto p = j.find("pointer"); p != j.end()) {
      // Compared as long long before the cast to int, so a huge id cannot wrap into a valid one.
      // Mouse buttons get a tighter limit further down.
      if (!p->is_number_integer() || p->get<long long>() < 0 || p->get<long long>() > 1000) {
        *why = "\"pointer\" is not an id from 0";
        return false;
      }
      e.pointerId = static_cast<int>(p->get<long long>());
    }
  }
  if (reads(e.kind, "position")) {
    if (!readVector(j, "position", e.position, why)) return false;
    // readVector accepts a missing position and leaves (0, 0), so its absence has to be noticed
    // separately.
    if (!j.contains("position")) notes.add(Notes::kNoPosition, "\"" + kindName + "\"", line);
  }
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp:
      if (!readString(j, "key", e.name, why)) return false;
      // An unknown key name gives a warning, not an error; the event is still produced.
      if (!Input::isKeyName(e.name)) notes.add(Notes::kKey, "\"" + e.name + "\"", line);
      break;
    case K::ButtonDown:
    case K::ButtonUp:
      if (!readString(j, "name", e.name, why)) return false;
      break;
    case K::Text:
      // Typed text travels in the event's `name`, as a scroll's delta does in its `position`.
      if (!readString(j, "text", e.name, why)) return false;
      break;
    case K::Axis: {
      if (!readString(j, "name", e.name, why)) return false;
      auto v = j.find("value");
      if (v == j.end() || !v->is_number()) {
        *why = "\"value\" is missing or not a number";
        return false;
      }
      if (!inRange(v->get<double>())) {
        *why = "\"value\" is out of range (" + rangeText() + ")";
        return false;
      }
      e.value = v->get<float>();
      break;
    }
    case K::Scroll:
      if (!readVector(j, "delta", e.position, why)) return false;
      break;
    case K::MouseDown:
    case K::MouseUp:
      if (e.pointerId > 2) {
        *why = "mouse buttons are 0, 1 and 2";
        return false;
      }
      break;
    // Touches and mouse moves are complete once pointer and position have been read above.
    default:
      break;
  }
  // Copied, not moved, because a tap uses the same event again with its kind changed.
  out.push_back(e);
  if (tap) {
    e.kind = K::TouchUp;  // due together; a finger changes once per frame, so it comes next
    out.push_back(e);
  }
  return true;
}

// The first line of each order group that used "frame", and the first that used "time".
class Timings {
 public:
  bool check(const InputEvent& e, int line, std::string* why) {
    const std::string group = orderGroup(e);
    if (group.empty()) return true;
    auto& [frameLine, timeLine] = lines_[group];
    int& mine = e.frame ? frameLine : timeLine;
    const int other = e.frame ? timeLine : frameLine;
    if (!mine) mine = line;
    if (!other) return true;
    *why = std::string(e.frame ? "\"frame\"" : "\"time\"") + " for " + group + ", whose line " +
           std::to_string(other) + " uses " + (e.frame ? "\"time\"" : "\"frame\"") +
           ": the order of the two depends on the frame rate; use one of them";
    return false;
  }

 private:
  std::map<std::string, std::pair<int, int>> lines_;
};

}  // namespace

// Builds into a local list and moves it to `out` only at the end, replacing what `out` held.
// `error` and `warnings` may be null.
bool InputFile::parse(std::string_view text, std::vector<InputEvent>& out, std::string* error,
                      std::vector<std::string>* warnings) {
  std::vector<InputEvent> events;
  Notes notes;
  Timings timings;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    start = nl == std::string_view::npos ? text.size() : nl + 1;
    // Blank and comment lines are counted too, so the numbers in messages match those of a text
    // editor.
    ++number;
    // Counting \r as blank lets files with Windows line ends through: an empty line there holds
    // just that character.
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] == '#') continue;
    std::string why;
    const auto j = BoundedJson::parse(line, &why);
    // A line may add two events, so the timing check covers everything added from this index on.
    const std::size_t before = events.size();
    bool ok = !j.is_discarded();
    if (!ok) {
      // Only the reason for too deep nesting is kept; other parser messages become one short text.
      why = why == BoundedJson::tooDeep() ? why : "not valid JSON";
    } else {
      ok = parseLine(j, number, events, notes, &why);
      for (std::size_t i = before; ok && i < events.size(); ++i)
        ok = timings.check(events[i], number, &why);
    }
    if (!ok) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  if (warnings) notes.write(*warnings);
  out = std::move(events);
  return true;
}

bool InputFile::load(const std::string& path, std::vector<InputEvent>& out, std::string* error,
                     std::vector<std::string>* warnings) {
  std::string why;
  const auto text = FileText::read(path, kMaxBytes, &why);
  if (!text) {
    if (error) *error = why;
    return false;
  }
  if (!parse(*text, out, &why, warnings)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  return true;
}

bool InputFile::replay(const std::string& path, std::string* error) {
  std::vector<InputEvent> events;
  std::vector<std::string> warnings;
  if (!load(path, events, error, &warnings)) return false;
  for (const auto& w : warnings) Log::warning(path + ": " + w);
  // Injected in file order, which Input relies on for events due together. This starts only after
  // the whole file has been accepted.
  for (auto& e : events) Input::inject(std::move(e));
  return true;
}

}  // namespace engine
