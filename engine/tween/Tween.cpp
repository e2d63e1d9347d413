#include "engine/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

Tween& Tween::setEase(Ease ease) {
  ease_ = ease == Ease::Unset ? Easing::kDefault : ease;
  return *this;
}

// Refused once started, as the delay is used up by then. Negative, NaN and infinite delays count
// as 0.
Tween& Tween::setDelay(float seconds) {
  if (started_) return *this;
  delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
  delayLeft_ = delay_;
  return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::setUpdate(bool unscaledTime) {
  unscaled_ = unscaledTime;
  return *this;
}

Tween& Tween::setSnapping(bool on) {
  snapping_ = on;
  return *this;
}

// Frozen at the start, because startup() is where an offset is turned into an end value.
Tween& Tween::setRelative(bool on) {
  if (!started_) relative_ = on;
  return *this;
}

Tween& Tween::setTarget(const void* target) {
  target_ = target;
  return *this;
}

Tween& Tween::onStart(Callback fn) {
  onStart_ = std::move(fn);
  return *this;
}
Tween& Tween::onUpdate(Callback fn) {
  onUpdate_ = std::move(fn);
  return *this;
}
Tween& Tween::onStepComplete(Callback fn) {
  onStepComplete_ = std::move(fn);
  return *this;
}
Tween& Tween::onComplete(Callback fn) {
  onComplete_ = std::move(fn);
  return *this;
}
Tween& Tween::onKill(Callback fn) {
  onKill_ = std::move(fn);
  return *this;
}

void Tween::call(const Callback& fn) {
  if (!fn) return;
  // A copy: the callback may kill the tween, which drops its callbacks.
  const Callback run = fn;
  try {
    run();
  } catch (const std::exception& e) {
    Log::error(std::string("Tween callback failed: ") + e.what());
  } catch (...) {
    Log::error("Tween callback failed");
  }
}

double Tween::fullDuration() const { return delay_ + endPosition(); }

double Tween::endPosition() const { return runLength() * (loops_ < 0 ? 1 : loops_); }

double Tween::runLength() const {
  const double d = duration();
  return std::isfinite(d) && d >= kShortestRun ? d : 0;
}

int Tween::completedLoops() const {
  return static_cast<int>(std::min<long long>(completedLoops_, INT_MAX));
}

bool Tween::renderPosition(double p, bool forward) {
  const double d = runLength();
  double t = 0;
  long long run = 0;
  if (d <= 0) {
    // A run of no length shows its end: the one that ended last.
    run = completedLoops_ > 0 ? completedLoops_ - 1 : 0;
    const double full = duration();
    t = std::isfinite(full) && full > 0 ? full : 0;
  } else {
    const double runs = std::floor(p / d);
    run = static_cast<long long>(runs);
    t = p - runs * d;
    // The very end of a run shows as its end, not as the start of the next.
    if (t == 0 && p > 0) {
      --run;
      t = d;
    }
  }
  bool back = loopType_ == LoopType::Yoyo && (run % 2) == 1;
  if (back) t = (d > 0 ? d : t) - t;
  return render(t, back ? !forward : forward);
}

bool Tween::advance(double dt) {
  if (!active_) return false;
  if (!playing_ || !std::isfinite(dt) || dt < 0) return true;
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return true;
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  if (!started_) {
    started_ = true;
    if (!startup()) {
      die();
      return false;
    }
    call(onStart_);
    if (!active_) return false;
  }
  const double d = runLength();
  if (d <= 0) return advanceZeroLength();
  const double end = endPosition();
  double p = position_ + dt;
  // However short the runs or long the frame, a frame ends a bounded number of them.
  const double furthest = (static_cast<double>(completedLoops_) + kMaxRunsPerFrame) * d;
  const bool capped = p >= furthest;
  if (capped) p = furthest;
  const bool done = loops_ >= 0 && p >= end;
  if (done) p = end;
  // Each run that ended on the way shows its end first, so that its last value is seen.
  const long long runsDone = done     ? loops_
                             : capped ? completedLoops_ + kMaxRunsPerFrame
                                      : static_cast<long long>(std::floor(p / d));
  double shownAt = -1;
  while (completedLoops_ < runsDone && active_) {
    shownAt = static_cast<double>(completedLoops_ + 1) * d;
    if (!renderPosition(shownAt, true)) {
      die();
      return false;
    }
    ++completedLoops_;
    if (loopType_ == LoopType::Incremental && (loops_ < 0 || completedLoops_ < loops_))
      onLoopIncrement();
    call(onStepComplete_);
  }
  if (!active_) return false;
  position_ = p;
  // A run that ends exactly here has shown its end already (an incremental run has moved on).
  if (!done && p != shownAt && !renderPosition(p, true)) {
    die();
    return false;
  }
  call(onUpdate_);
  if (done && active_) finish();
  return active_;
}

bool Tween::advanceZeroLength() {
  if (loops_ < 0 || completedLoops_ < loops_) {
    ++completedLoops_;
    if (!renderPosition(0, true)) {
      die();
      return false;
    }
    if (loopType_ == LoopType::Incremental && (loops_ < 0 || completedLoops_ < loops_))
      onLoopIncrement();
    call(onStepComplete_);
    if (!active_) return false;
  }
  call(onUpdate_);
  if (loops_ >= 0 && completedLoops_ >= loops_ && active_) finish();
  return active_;
}

bool Tween::gotoLocal(double local, bool forward) {
  if (!active_) return false;
  const double own = local - delay_;
  if (own < 0) {
    if (started_ && position_ > 0) {
      position_ = 0;
      completedLoops_ = 0;
      if (!renderPosition(0, forward)) die();
    }
    return active_;
  }
  if (!started_) {
    started_ = true;
    if (!startup()) {
      die();
      return false;
    }
    call(onStart_);
  }
  const double end = endPosition();
  const double p = own > end ? end : own;
  const double d = runLength();
  completedLoops_ = d > 0 ? static_cast<long long>(std::floor(p / d)) : 1;
  position_ = p;
  if (!renderPosition(p, forward)) {
    die();
    return false;
  }
  if (p >= end && forward && !completeFired_) {
    completeFired_ = true;
    call(onComplete_);
  } else if (p < end) {
    completeFired_ = false;
  }
  return active_;
}

void Tween::finish() {
  // A complete() made from inside onComplete_ comes back here; the flag, set before the call,
  // prevents a second one.
  if (!completeFired_) {
    completeFired_ = true;
    call(onComplete_);
  }
  die();
}

void Tween::die() {
  if (!active_) return;
  // Cleared before onKill_ runs, so that a kill() from inside it returns at once.
  active_ = false;
  const Callback onKill = std::move(onKill_);
  // A dead tween calls nothing more; dropping the callbacks also lets go of what they hold
  // (a script function holding the tween's own handle, say).
  onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
  call(onKill);
}

void Tween::kill(bool complete) {
  if (!active_) return;
  if (complete && loops_ >= 0) {
    this->complete();
    return;
  }
  die();
}

void Tween::complete() {
  if (!active_) return;
  if (loops_ < 0) return;  // no end to go to
  // The start values are read even if the delay was not over, since a relative end is worked out
  // from them.
  if (!started_) {
    started_ = true;
    delayLeft_ = 0;
    if (!startup()) {
      die();
      return;
    }
  }
  position_ = endPosition();
  completedLoops_ = loops_;
  if (!renderPosition(position_, true)) {
    die();
    return;
  }
  finish();
}

}  // namespace engine
