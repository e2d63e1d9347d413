#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

// One running animation: a delay, then `loops` runs of `duration()` seconds along an easing
// curve, with callbacks. A tween plays from the frame after it is made, advanced by the tween
// manager each frame (or by the sequence it sits in); it is killed when it completes or its
// target goes away. Settings return the tween so that they chain.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  Tween& setEase(Ease ease);
  Tween& setDelay(float seconds);
  // loops: how many runs (-1 forever; 0 counts as 1).
  Tween& setLoops(int loops, LoopType type = LoopType::Restart);
  // Advance by unscaled time (ignoring the time scale) instead of scaled time.
  Tween& setUpdate(bool unscaledTime);
  // Round every value to whole numbers.
  Tween& setSnapping(bool on);
  // The end value is an offset from the start value.
  Tween& setRelative(bool on = true);
  Tween& setTarget(const void* target);
  Tween& onStart(Callback fn);
  Tween& onUpdate(Callback fn);
  Tween& onStepComplete(Callback fn);
  Tween& onComplete(Callback fn);
  Tween& onKill(Callback fn);

  // A run shorter than this (or of no, a negative or a non-finite length) is a run of no
  // length: one such run ends per frame, so a tween of them with many loops spreads them over
  // that many frames instead of running them all at once.
  static constexpr double kShortestRun = 1e-6;
  // At most this many runs of a tween end in one frame; time beyond them is dropped.
  static constexpr int kMaxRunsPerFrame = 1000;

  // Stops the tween for good; with `complete`, first jumps to its end value and runs its
  // completion callback (not for infinite loops, which have no end).
  void kill(bool complete = false);
  // Jumps to the end and completes (the tween is then killed).
  void complete();
  void pause() { playing_ = false; }
  void play() { playing_ = true; }

  bool isActive() const { return active_; }
  bool isPlaying() const { return active_ && playing_; }
  Ease ease() const { return ease_; }
  float delay() const { return static_cast<float>(delay_); }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  bool unscaledTime() const { return unscaled_; }
  bool snapping() const { return snapping_; }
  const void* target() const { return target_; }
  // Seconds of one run.
  virtual double duration() const = 0;
  // Delay plus every run; infinite loops count once.
  double fullDuration() const;
  // Seconds played since the delay ended, over every run.
  double elapsed() const { return position_; }
  int completedLoops() const;
  bool inSequence() const { return inSequence_; }

 protected:
  Tween() = default;
  // Reads the start values when the delay ends; false when the target is gone.
  virtual bool startup() { return true; }
  // Shows the state at `t` seconds into a run (already mirrored for yoyo runs); false when the
  // target is gone. `forward`: time is running forwards.
  virtual bool render(double t, bool forward) = 0;
  // An incremental loop ended: the next run starts where this one ended.
  virtual void onLoopIncrement() {}
  static void call(const Callback& fn);

 private:
  friend class TweenManager;
  friend class Sequence;

  // Advances by `dt` seconds; false once the tween is no longer active.
  bool advance(double dt);
  // Goes to `local` seconds from the tween's start (delay included), as a part of a sequence.
  bool gotoLocal(double local, bool forward);
  // Renders position `p` (over every run); false when the target went.
  bool renderPosition(double p, bool forward);
  double endPosition() const;
  // duration(), or 0 for a run of no length.
  double runLength() const;
  // Ends one run of no length (the one run such a tween may end in a frame).
  bool advanceZeroLength();
  void finish();
  void die();

  Ease ease_ = Easing::kDefault;
  double delay_ = 0;
  double delayLeft_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  bool snapping_ = false;
  const void* target_ = nullptr;
  Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

  bool active_ = true;
  bool playing_ = true;
  bool started_ = false;
  bool completeFired_ = false;
  bool inSequence_ = false;
  long long createdInFrame_ = 0;
  double position_ = 0;
  long long completedLoops_ = 0;  // wider than loops: endless tweens keep counting

 protected:
  bool relative_ = false;
};

}  // namespace engine
