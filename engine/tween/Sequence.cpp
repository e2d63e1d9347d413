/*
 * Plays tweens and callbacks on one timeline. Adding an item records its start time and may extend
 * duration_; render() then turns the sequence's time into an eased position and moves each tween
 * to its own local time. shown_ remembers the last position, which decides direction and which
 * callbacks are due.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

std::shared_ptr<Sequence> Sequence::make() {
  auto s = std::shared_ptr<Sequence>(new Sequence());
  TweenManager::add(s);
  return s;
}

bool Sequence::adopt(const std::shared_ptr<Tween>& tween) {
  if (!tween || !tween->isActive() || tween->started_ || tween->inSequence_ ||
      tween.get() == this) {
    Log::error("Sequence: this tween cannot be added (missing, running, or in a sequence)");
    return false;
  }
  // An endless tween has no finite length to add to duration_.
  if (tween->loops() < 0) {
    Log::warning("Sequence: a tween looping forever plays one run inside a sequence");
    tween->setLoops(1, tween->loopType());
  }
  tween->inSequence_ = true;
  // From here the sequence moves the tween, not the manager.
  TweenManager::remove(tween.get());
  return true;
}

// With duration_ at 2, appending a 3 second tween places it at 2 and makes the total 5; joining a
// 1 second tween also starts at 2 and leaves 5.
void Sequence::place(double at, const std::shared_ptr<Tween>& tween) {
  items_.push_back({at, tween, {}});
  lastPlacedAt_ = at;
  duration_ = std::max(duration_, at + tween->fullDuration());
}

Sequence& Sequence::append(const std::shared_ptr<Tween>& tween) {
  if (adopt(tween)) place(duration_, tween);
  return *this;
}

Sequence& Sequence::join(const std::shared_ptr<Tween>& tween) {
  if (adopt(tween)) place(lastPlacedAt_, tween);
  return *this;
}

Sequence& Sequence::insert(float atSeconds, const std::shared_ptr<Tween>& tween) {
  const double at = std::isfinite(atSeconds) && atSeconds > 0 ? atSeconds : 0;
  if (adopt(tween)) place(at, tween);
  return *this;
}

// lastPlacedAt_ stays put, so a join() after an interval still starts with the last placed tween.
Sequence& Sequence::appendInterval(float seconds) {
  if (std::isfinite(seconds) && seconds > 0) duration_ += seconds;
  return *this;
}

Sequence& Sequence::appendCallback(Callback fn) {
  items_.push_back({duration_, nullptr, std::move(fn)});
  return *this;
}

Sequence& Sequence::insertCallback(float atSeconds, Callback fn) {
  const double at = std::isfinite(atSeconds) && atSeconds > 0 ? atSeconds : 0;
  items_.push_back({at, nullptr, std::move(fn)});
  duration_ = std::max(duration_, at);
  return *this;
}

bool Sequence::render(double t, bool forward) {
  // The timeline position, through the sequence's own curve.
  const double u = duration_ > 0 ? t / duration_ : 1;
  const double pos = duration_ * Easing::evaluate(ease(), static_cast<float>(u));
  double before = shown_;
  shown_ = pos;
  if (forward && pos < before) {
    // A restarted run: everything back to its start, then forwards again.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (it->tween && it->tween->started_) it->tween->gotoLocal(-1, false);
    before = -1;
  }
  // Callbacks fire only on this path, when passed: moving from 1 to 2 fires those at 1.5 and 2 but
  // not at 1. A negative before also admits one at 0.
  if (pos >= before) {
    for (auto& item : items_) {
      if (item.tween) {
        if (pos >= item.at || item.tween->started_) item.tween->gotoLocal(pos - item.at, true);
      } else if (item.at <= pos && (item.at > before || (before < 0 && item.at == 0))) {
        call(item.callback);
      }
    }
  } else {
    // Backwards (a yoyo run, or a restart): later items first.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (it->tween && it->tween->started_) it->tween->gotoLocal(pos - it->at, forward);
  }
  return true;
}

}  // namespace engine
