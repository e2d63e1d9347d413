/*
 * Keeps the input state of the current frame and builds it from injected events. inject puts an
 * event into one of two heaps, by due frame or by due time; sync, run once per frame number,
 * clears what lasted one frame, takes the due events and hands them to apply, which changes the
 * state. A touch, mouse button, key or named button changes at most once per frame, and further
 * events for it wait in `held`. The readers call sync first, so whichever runs first in a frame
 * does the work and the rest see the same state.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <set>

#include "engine/Time.h"

namespace engine {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a plain char above 127 can be.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A waiting event with its place among the others: events due together are applied in the
// order they were injected.
struct Pending {
  // When this sits in the time heap, event.time is set: inject checks it, and laterTime
  // dereferences it unchecked.
  InputEvent event;
  std::uint64_t order;
  long long frame;  // due in this frame (the named one, or the one after its injection)
};

// Heap orders: the earliest due (then the first injected) on top.
bool laterFrame(const Pending& a, const Pending& b) {
  // Standard heaps keep the greatest element on top, so "greater" here means due later. For one
  // frame, orders 4 and 7 leave 4 on top.
  return a.frame != b.frame ? a.frame > b.frame : a.order > b.order;
}
bool laterTime(const Pending& a, const Pending& b) {
  return *a.event.time != *b.event.time ? *a.event.time > *b.event.time : a.order > b.order;
}

using Heap = std::vector<Pending>;
using Later = bool (*)(const Pending&, const Pending&);

// The heap must not be empty, and `later` must be the comparison it was pushed with. pop_heap
// moves the top to the back, from where it can be moved out.
Pending popHeap(Heap& heap, Later later) {
  std::pop_heap(heap.begin(), heap.end(), later);
  Pending p = std::move(heap.back());
  heap.pop_back();
  return p;
}

struct State {
  long long frame = -1;  // frame whose state this is
  // Waiting events, by frame and by time: a frame looks only at those it takes, however many
  // wait.
  Heap byFrame, byTime;
  // Due events held back by the once-per-frame rule, per target, oldest first.
  std::map<std::string, std::deque<Pending>, std::less<>> held;
  // Kept equal to the total length of the `held` queues, so pendingEvents need not walk the map;
  // change both together.
  std::size_t heldCount = 0;
  std::uint64_t nextOrder = 0;
  // Events the last sync handled, counting those it only moved into `held`.
  std::size_t lastWork = 0;
  std::vector<Touch> touches;
  bool mousePresent = false;
  Vector2 mouse{0, 0};
  Vector2 mouseDelta{0, 0};
  Vector2 scroll{0, 0};
  std::array<bool, 3> mouseHeld{};
  std::array<bool, 3> mouseDown{};
  std::array<bool, 3> mouseUp{};
  // Names held now, then those that went down or up this frame. Keys are stored in lower case,
  // buttons exactly as given.
  std::set<std::string> keys, keysDown, keysUp;
  std::set<std::string> buttons, buttonsDown, buttonsUp;
  // Not cleared per frame: an injected value stays until another replaces it or reset is called.
  std::map<std::string, float, std::less<>> axes;
  std::string typed;
};

State& state() {
  static State s;
  return s;
}

// What an event changes, for the once-per-frame rule; empty for events that merge.
std::string target(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
    case K::TouchCancel:
      // The prefix keeps touch 0 and mouse button 0 apart, as they share the number but may change
      // in the same frame.
      return "touch:" + std::to_string(e.pointerId);
    case K::MouseDown:
    case K::MouseUp:
      return "mouse:" + std::to_string(e.pointerId);
    case K::KeyDown:
    case K::KeyUp:
      // Lower case as in apply, so that "Space" and "space" count as one key for the
      // once-per-frame rule too.
      return "key:" + lower(e.name);
    case K::ButtonDown:
    case K::ButtonUp:
      return "button:" + e.name;
    case K::MouseMove:
    case K::Scroll:
    case K::Axis:
    case K::Text:
      // These can be applied several times in a frame without losing an edge: moves and scrolls
      // add up, text is appended, and the last axis value wins.
      return {};
  }
  return {};
}

Touch* findTouch(State& s, int id) {
  for (auto& t : s.touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}

void apply(State& s, const InputEvent& e) {
  using K = InputEvent::Kind;
  const int button = e.pointerId;
  // mouseHeld, mouseDown and mouseUp have three entries, so the number must be checked before it
  // is used as an index.
  const bool validButton = button >= 0 && button < 3;
  switch (e.kind) {
    case K::TouchDown: {
      if (Touch* t = findTouch(s, e.pointerId)) {
        // A finger already down: treat as a move.
        t->deltaPosition = e.position - t->position;
        t->position = e.position;
        t->phase = TouchPhase::Moved;
      } else {
        s.touches.push_back({e.pointerId, e.position, {0, 0}, TouchPhase::Began, 1});
      }
      break;
    }
    case K::TouchMove:
      if (Touch* t = findTouch(s, e.pointerId)) {
        // The delta is replaced, not summed, which is enough because sync applies one event per
        // finger in a frame. A move for a finger that is not down is ignored.
        t->deltaPosition = e.position - t->position;
        t->position = e.position;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      break;
    case K::TouchUp:
    case K::TouchCancel:
      if (Touch* t = findTouch(s, e.pointerId)) {
        t->deltaPosition = e.position - t->position;
        t->position = e.position;
        // The touch stays in the list with its final phase so that this frame's readers can see
        // the end; the next sync removes it.
        t->phase = e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      }
      break;
    case K::MouseMove:
      s.mousePresent = true;
      // Summed because several moves may arrive in one frame: from x 10 to 15 and then to 12 gives
      // 5 - 3 = 2.
      s.mouseDelta += e.position - s.mouse;
      s.mouse = e.position;
      break;
    case K::MouseDown:
    case K::MouseUp:
      s.mousePresent = true;
      s.mouseDelta += e.position - s.mouse;
      s.mouse = e.position;
      // The position above counts even when the button number is out of range; only the button
      // change is dropped.
      if (!validButton) break;
      // Only a real change sets mouseDown or mouseUp, so a repeated down for a held button gives
      // no second press.
      if (e.kind == K::MouseDown && !s.mouseHeld[button]) {
        s.mouseHeld[button] = true;
        s.mouseDown[button] = true;
      } else if (e.kind == K::MouseUp && s.mouseHeld[button]) {
        s.mouseHeld[button] = false;
        s.mouseUp[button] = true;
      }
      break;
    case K::Scroll:
      s.scroll += e.position;
      break;
    case K::KeyDown: {
      const std::string k = lower(e.name);
      // insert reports true only for a key that was not held, so auto-repeated downs do not reach
      // keysDown. Likewise, a KeyUp for a key that is not held leaves keysUp alone.
      if (s.keys.insert(k).second) s.keysDown.insert(k);
      break;
    }
    case K::KeyUp: {
      const std::string k = lower(e.name);
      if (s.keys.erase(k)) s.keysUp.insert(k);
      break;
    }
    case K::Axis:
      s.axes[e.name] = e.value;
      break;
    case K::ButtonDown:
      if (s.buttons.insert(e.name).second) s.buttonsDown.insert(e.name);
      break;
    case K::ButtonUp:
      if (s.buttons.erase(e.name)) s.buttonsUp.insert(e.name);
      break;
    case K::Text:
      // A frame's typing is a few characters; a flood is cut.
      if (s.typed.size() < 4096) s.typed += e.name.substr(0, 4096 - s.typed.size());
      break;
  }
}

struct VirtualButton {
  const char* name;
  std::vector<const char*> keys;
  int mouseButton;
};

// Default bindings of button names to keys and a mouse button, with -1 for no mouse button. The
// key names must be in lower case, because they are looked up in the key sets without conversion.
const std::vector<VirtualButton>& virtualButtons() {
  static const std::vector<VirtualButton> list = {
      {"Fire1", {"left ctrl"}, 0},         {"Fire2", {"left alt"}, 1},
      {"Fire3", {"left shift"}, 2},        {"Jump", {"space"}, -1},
      {"Submit", {"return", "enter"}, -1}, {"Cancel", {"escape"}, -1},
  };
  return list;
}

const VirtualButton* findVirtual(std::string_view name) {
  for (const auto& b : virtualButtons())
    if (name == b.name) return &b;
  return nullptr;
}

}  // namespace

std::optional<InputEvent::Kind> InputEvent::kindFromName(std::string_view name) {
  // Tries the values from 0 to Text, so Text must stay the last kind or later ones would not be
  // found. Going through kindName keeps the spellings in one place; the match is case-sensitive.
  for (int k = 0; k <= static_cast<int>(Kind::Text); ++k)
    if (name == kindName(static_cast<Kind>(k))) return static_cast<Kind>(k);
  return std::nullopt;
}

const char* InputEvent::kindName(Kind kind) {
  switch (kind) {
    case Kind::TouchDown:
      return "touchDown";
    case Kind::TouchMove:
      return "touchMove";
    case Kind::TouchUp:
      return "touchUp";
    case Kind::TouchCancel:
      return "touchCancel";
    case Kind::MouseMove:
      return "mouseMove";
    case Kind::MouseDown:
      return "mouseDown";
    case Kind::MouseUp:
      return "mouseUp";
    case Kind::Scroll:
      return "scroll";
    case Kind::KeyDown:
      return "keyDown";
    case Kind::KeyUp:
      return "keyUp";
    case Kind::Axis:
      return "axis";
    case Kind::ButtonDown:
      return "buttonDown";
    case Kind::ButtonUp:
      return "buttonUp";
    case Kind::Text:
      return "text";
  }
  return "";
}

void Input::inject(InputEvent event) {
  State& s = state();
  Pending p{std::move(event), s.nextOrder++, 0};
  // A frame takes precedence over a time when both are given. With neither, the event is due in
  // the next frame.
  if (!p.event.frame && p.event.time) {
    // Also keeps NaN out of the heap, where it would break the ordering that laterTime has to
    // provide.
    if (!std::isfinite(*p.event.time)) return;  // never due
    s.byTime.push_back(std::move(p));
    std::push_heap(s.byTime.begin(), s.byTime.end(), laterTime);
    return;
  }
  p.frame = p.event.frame ? *p.event.frame : Time::frameCount() + 1;
  s.byFrame.push_back(std::move(p));
  std::push_heap(s.byFrame.begin(), s.byFrame.end(), laterFrame);
}

std::size_t Input::pendingEvents() {
  const State& s = state();
  return s.byFrame.size() + s.byTime.size() + s.heldCount;
}

// Ignores case. The set is built on the first call and then reused. apply does not consult it, so
// an injected key with another name is still stored.
bool Input::isKeyName(std::string_view name) {
  static const std::set<std::string, std::less<>> names = [] {
    std::set<std::string, std::less<>> n = {
        "space",     "return",     "enter",       "escape",    "backspace",  "tab",
        "delete",    "insert",     "home",        "end",       "page up",    "page down",
        "up",        "down",       "left",        "right",     "left shift", "right shift",
        "left ctrl", "right ctrl", "left alt",    "right alt", "left cmd",   "right cmd",
        "caps lock", "numlock",    "scroll lock", "pause",     "print",      "menu",
        "`",         "-",          "=",           "[",         "]",          "\\",
        ";",         "'",          ",",           ".",         "/",          "equals",
        "[.]",       "[/]",        "[*]",         "[-]",       "[+]",        "[=]"};
    for (char c = 'a'; c <= 'z'; ++c) n.insert(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) {
      n.insert(std::string(1, c));
      n.insert(std::string{'[', c, ']'});  // keypad
    }
    for (int f = 1; f <= 15; ++f) n.insert(std::string(1, 'f').append(std::to_string(f)));
    return n;
  }();
  return names.count(lower(name)) > 0;
}

// Does not sync, so it reports on the last sync that ran.
std::size_t Input::lastFrameWork() { return state().lastWork; }

// Also drops the waiting events, the injected axes and the frame number, so the next reader syncs
// afresh.
void Input::reset() { state() = State{}; }

void Input::beginFrame() { sync(); }

void Input::sync() {
  State& s = state();
  const long long frame = Time::frameCount();
  // An event injected after this frame's sync waits for the next one, even if it is already due,
  // so the answers do not change in mid-frame.
  if (s.frame == frame) return;
  s.frame = frame;
  // What happened last frame is over.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  // Must precede the new events: a touch that gets none this frame has to read as Stationary with
  // no movement, not as Began or Moved again.
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  s.mouseDelta = {0, 0};
  s.scroll = {0, 0};
  s.mouseDown = {};
  s.mouseUp = {};
  s.keysDown.clear();
  s.keysUp.clear();
  s.buttonsDown.clear();
  s.buttonsUp.clear();
  s.typed.clear();
  std::size_t work = 0;
  std::set<std::string, std::less<>> changed;
  // First what the once-per-frame rule held back: the oldest of each target, in the order
  // they were injected.
  std::vector<std::pair<std::string, Pending>> heads;
  // Takes one event per target and erases emptied queues, so that an entry in `held` always means
  // something is still waiting. The loop below relies on this.
  for (auto it = s.held.begin(); it != s.held.end();) {
    heads.emplace_back(it->first, std::move(it->second.front()));
    it->second.pop_front();
    --s.heldCount;
    it = it->second.empty() ? s.held.erase(it) : std::next(it);
  }
  // The map iterates by target name, so the injection order has to be restored.
  std::sort(heads.begin(), heads.end(),
            [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
  for (auto& [t, p] : heads) {
    ++work;
    changed.insert(t);
    apply(s, p.event);
  }
  // Then those now due, earliest first (events due together in the order injected). A
  // second change of a finger, button or key in this frame waits for the next, and so does
  // everything after it for that target.
  constexpr double kEps = 1e-9;  // thirty steps of 1/30 s reach 1 s
  const double now = Time::unscaledTime() + kEps;
  // With <=, events for a frame number that was skipped or already past are still taken.
  auto frameDue = [&] { return !s.byFrame.empty() && s.byFrame.front().frame <= frame; };
  auto timeDue = [&] { return !s.byTime.empty() && *s.byTime.front().event.time <= now; };
  while (frameDue() || timeDue()) {
    // When both heaps have a due event, the tops are compared by injection order alone: a timed
    // event with order 3 goes before a frame event with order 5.
    const bool byFrame =
        frameDue() && (!timeDue() || s.byFrame.front().order < s.byTime.front().order);
    Pending p = byFrame ? popHeap(s.byFrame, laterFrame) : popHeap(s.byTime, laterTime);
    ++work;
    std::string t = target(p.event);
    if (!t.empty()) {
      // `changed` enforces one change per frame, and `held` stops a new event from overtaking
      // older ones. If down, up and down of one key are all due in frame 11, the first is applied
      // then, the up in frame 12 and the second down in frame 13.
      if (s.held.count(t) || changed.count(t)) {
        s.held[std::move(t)].push_back(std::move(p));
        ++s.heldCount;
        continue;
      }
      changed.insert(std::move(t));
    }
    apply(s, p.event);
  }
  s.lastWork = work;
}

// The reference is to the live text, which the next frame's sync clears; copy it to keep it
// longer.
const std::string& Input::inputString() {
  sync();
  return state().typed;
}

int Input::touchCount() {
  sync();
  return static_cast<int>(state().touches.size());
}

// The index is a place in this frame's list, not a finger id, and places shift when ended touches
// are removed. Out of range gives a default Touch.
Touch Input::getTouch(int index) {
  sync();
  const auto& t = state().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[static_cast<std::size_t>(index)];
}

std::vector<Touch> Input::touches() {
  sync();
  return state().touches;
}

bool Input::mousePresent() {
  sync();
  return state().mousePresent;
}

Vector2 Input::mousePosition() {
  sync();
  return state().mouse;
}

Vector2 Input::mouseDelta() {
  sync();
  return state().mouseDelta;
}

Vector2 Input::mouseScrollDelta() {
  sync();
  return state().scroll;
}

bool Input::getMouseButton(int b) {
  sync();
  return b >= 0 && b < 3 && state().mouseHeld[static_cast<std::size_t>(b)];
}

bool Input::getMouseButtonDown(int b) {
  sync();
  return b >= 0 && b < 3 && state().mouseDown[static_cast<std::size_t>(b)];
}

bool Input::getMouseButtonUp(int b) {
  sync();
  return b >= 0 && b < 3 && state().mouseUp[static_cast<std::size_t>(b)];
}

bool Input::getKey(std::string_view name) {
  sync();
  return state().keys.count(lower(name)) > 0;
}

bool Input::getKeyDown(std::string_view name) {
  sync();
  return state().keysDown.count(lower(name)) > 0;
}

bool Input::getKeyUp(std::string_view name) {
  sync();
  return state().keysUp.count(lower(name)) > 0;
}

// Covers held keys and the three mouse buttons, but not touches or injected named buttons.
bool Input::anyKey() {
  sync();
  const State& s = state();
  return !s.keys.empty() || s.mouseHeld[0] || s.mouseHeld[1] || s.mouseHeld[2];
}

float Input::getAxis(std::string_view name) {
  sync();
  const State& s = state();
  // An injected value overrides the keys and the mouse, even when it is 0.
  if (auto it = s.axes.find(name); it != s.axes.end()) return it->second;
  // Opposite keys cancel out, while two keys for one direction are clamped: "right" with "d" sums
  // to 2 and gives 1, "right" with "a" gives 0.
  auto key = [&](const char* k) { return s.keys.count(k) > 0 ? 1.0f : 0.0f; };
  if (name == "Horizontal")
    return std::clamp(key("right") + key("d") - key("left") - key("a"), -1.0f, 1.0f);
  if (name == "Vertical")
    return std::clamp(key("up") + key("w") - key("down") - key("s"), -1.0f, 1.0f);
  // The usual sensitivity: a tenth per pixel, a tenth per wheel step.
  if (name == "Mouse X") return s.mouseDelta.x * 0.1f;
  if (name == "Mouse Y") return s.mouseDelta.y * 0.1f;
  if (name == "Mouse ScrollWheel") return s.scroll.y * 0.1f;
  return 0;
}

bool Input::getButton(std::string_view name) {
  sync();
  const State& s = state();
  // Injected buttons are checked first and may have any name; the default bindings are a second
  // source for the names they list.
  if (s.buttons.count(std::string(name))) return true;
  if (const VirtualButton* b = findVirtual(name)) {
    for (const char* k : b->keys)
      if (s.keys.count(k)) return true;
    if (b->mouseButton >= 0 && s.mouseHeld[static_cast<std::size_t>(b->mouseButton)]) return true;
  }
  return false;
}

bool Input::getButtonDown(std::string_view name) {
  sync();
  const State& s = state();
  // True only in the frame whose sync applied the press, since these sets are cleared at the start
  // of the next one; getButtonUp works the same way.
  if (s.buttonsDown.count(std::string(name))) return true;
  if (const VirtualButton* b = findVirtual(name)) {
    for (const char* k : b->keys)
      if (s.keysDown.count(k)) return true;
    if (b->mouseButton >= 0 && s.mouseDown[static_cast<std::size_t>(b->mouseButton)]) return true;
  }
  return false;
}

bool Input::getButtonUp(std::string_view name) {
  sync();
  const State& s = state();
  if (s.buttonsUp.count(std::string(name))) return true;
  if (const VirtualButton* b = findVirtual(name)) {
    for (const char* k : b->keys)
      if (s.keysUp.count(k)) return true;
    if (b->mouseButton >= 0 && s.mouseUp[static_cast<std::size_t>(b->mouseButton)]) return true;
  }
  return false;
}

}  // namespace engine
