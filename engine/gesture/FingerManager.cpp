/*
 * Turns the touches reported by Input, or the mouse's left button when there are none, into a list
 * of fingers that persists from frame to frame. sync does the work once per frame number: it ages
 * the known fingers, matches them to the current input by index, recognises taps and then adds new
 * presses. fingers and getFingers run it first, so they are current even if beginFrame was not
 * called. The centre, delta and pinch functions only calculate on the list they are given.
 */
#include "engine/gesture/FingerManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

constexpr int kMouseFinger = -1;

struct LastTap {
  // Negative means no tap yet, so the first tap of an index cannot continue a row.
  double time = -1;  // unscaled time of the up
  Vector2 position{0, 0};
  int count = 0;
};

struct State {
  long long frame = -1;
  std::vector<Finger> fingers;
  std::vector<std::pair<int, LastTap>> lastTaps;  // by finger index
};

State& state() {
  static State s;
  return s;
}

// The reference points into the vector and holds only until an entry is added or erased, so use it
// before asking for another index.
LastTap& lastTapOf(State& s, int index) {
  for (auto& [i, t] : s.lastTaps)
    if (i == index) return t;
  if (s.lastTaps.size() >= 64) s.lastTaps.erase(s.lastTaps.begin());  // ids are reused, not many
  s.lastTaps.push_back({index, {}});
  return s.lastTaps.back().second;
}

bool overGui(const Vector2& p) {
  EventSystem* system = EventSystem::current();
  return system && !system->raycastAll(p).empty();
}

// Mean distance of the fingers from their centre, with `last` switching both to last frame's
// positions. Fingers at x 100 and 300 on one row have centre 200 and spread 100.
float spread(const std::vector<Finger>& fingers, bool last) {
  if (fingers.empty()) return 0;
  const Vector2 c =
      last ? FingerManager::getLastScreenCenter(fingers) : FingerManager::getScreenCenter(fingers);
  float sum = 0;
  for (const auto& f : fingers) {
    const Vector2 d = (last ? f.lastScreenPosition : f.screenPosition) - c;
    sum += std::sqrt(d.x * d.x + d.y * d.y);
  }
  return sum / static_cast<float>(fingers.size());
}

}  // namespace

void FingerManager::sync() {
  State& s = state();
  const long long frame = Time::frameCount();
  // A second pass in the same frame would drop the fingers just lifted and add dt to the ages
  // again.
  if (s.frame == frame) return;
  s.frame = frame;
  const double now = Time::unscaledTime();
  const double dt = Time::unscaledDeltaTime();
  // Those that went up last frame are gone.
  std::erase_if(s.fingers, [](const Finger& f) { return f.up; });
  for (auto& f : s.fingers) {
    // Has to happen before the new position is stored below, since screenDelta is the difference
    // between the two.
    f.lastScreenPosition = f.screenPosition;
    f.down = false;
    f.tap = false;
    f.age += dt;
  }
  // What is held now: the touches, or the mouse's left button when there are none.
  struct Held {
    int index;
    Vector2 position;
    bool released;
  };
  std::vector<Held> held;
  const auto touches = Input::touches();
  if (!touches.empty()) {
    for (const auto& t : touches)
      held.push_back({t.fingerId, t.position,
                      t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled});
  } else if (Input::mousePresent() && (Input::getMouseButton(0) || Input::getMouseButtonUp(0))) {
    // In the release frame the button is no longer held, but getMouseButtonUp still lists the
    // mouse, so the finger gets its final position and a proper up.
    held.push_back({kMouseFinger, Input::mousePosition(), !Input::getMouseButton(0)});
  }
  for (auto& f : s.fingers) {
    auto it =
        std::find_if(held.begin(), held.end(), [&](const Held& h) { return h.index == f.index; });
    if (it == held.end()) {
      f.up = true;  // vanished without an up (the touches gave way to the mouse, a reset)
    } else {
      f.screenPosition = it->position;
      f.up = it->released;
    }
    if (!f.up) continue;
    f.set = false;
    // Net distance from the start, not path length: a finger that strays and returns in time still
    // taps.
    const Vector2 moved = f.swipeScreenDelta();
    f.tap = f.age <= kTapSeconds + 1e-9 &&
            std::sqrt(moved.x * moved.x + moved.y * moved.y) < kTapMovement;
    if (f.tap) {
      LastTap& last = lastTapOf(s, f.index);
      const Vector2 d = f.screenPosition - last.position;
      // Adding the age makes the limit apply to the gap between the last up and this down. After a
      // tap ending at 1.00, a press at 1.15 released at 1.25 has age 0.10, and 0.25 <= 0.30
      // continues the row.
      const bool again = last.time >= 0 && now - last.time <= kTapSeconds + f.age + 1e-9 &&
                         std::sqrt(d.x * d.x + d.y * d.y) < kTapMovement;
      last.count = again ? last.count + 1 : 1;
      last.time = now;
      last.position = f.screenPosition;
      f.tapCount = last.count;
    }
  }
  for (const auto& h : held) {
    // A release without a known finger has no press to finish, so it creates no entry.
    if (h.released) continue;
    const bool known = std::any_of(s.fingers.begin(), s.fingers.end(),
                                   [&](const Finger& f) { return f.index == h.index; });
    if (known) continue;
    Finger f;
    f.index = h.index;
    f.screenPosition = f.lastScreenPosition = f.startScreenPosition = h.position;
    f.set = f.down = true;
    f.startedOverGui = overGui(h.position);
    s.fingers.push_back(f);
  }
}

const std::vector<Finger>& FingerManager::fingers() {
  sync();
  return state().fingers;
}

std::vector<Finger> FingerManager::getFingers(bool ignoreStartedOverGui) {
  std::vector<Finger> out;
  for (const auto& f : fingers())
    if (f.set && !(ignoreStartedOverGui && f.startedOverGui)) out.push_back(f);
  return out;
}

Vector2 FingerManager::getScreenCenter(const std::vector<Finger>& fingers) {
  if (fingers.empty()) return {0, 0};
  Vector2 sum{0, 0};
  for (const auto& f : fingers) sum += f.screenPosition;
  return sum / static_cast<float>(fingers.size());
}

Vector2 FingerManager::getLastScreenCenter(const std::vector<Finger>& fingers) {
  if (fingers.empty()) return {0, 0};
  Vector2 sum{0, 0};
  for (const auto& f : fingers) sum += f.lastScreenPosition;
  return sum / static_cast<float>(fingers.size());
}

Vector2 FingerManager::getScreenDelta(const std::vector<Finger>& fingers) {
  return getScreenCenter(fingers) - getLastScreenCenter(fingers);
}

// A spread of 50 last frame and 100 now gives 0.5 here and 2 from getPinchScale. If the divisor is
// 0, with the fingers all on one point, both fall back to the neutral 1.
float FingerManager::getPinchRatio(const std::vector<Finger>& fingers) {
  if (fingers.size() < 2) return 1;
  const float now = spread(fingers, false);
  const float last = spread(fingers, true);
  return now > 0 ? last / now : 1;
}

float FingerManager::getPinchScale(const std::vector<Finger>& fingers) {
  if (fingers.size() < 2) return 1;
  const float now = spread(fingers, false);
  const float last = spread(fingers, true);
  return last > 0 ? now / last : 1;
}

// This also sets the frame back to -1, so the next reader syncs again within the same frame and
// sees a touch still held as a new press.
void FingerManager::reset() { state() = State{}; }

void FingerManager::beginFrame() { sync(); }

}  // namespace engine
