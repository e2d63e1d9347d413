#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

// The tweens that play on their own (not inside a sequence). They advance once a frame, after
// the components' updates, by the frame's scaled or unscaled delta; a tween made during a
// frame first moves in the next one. Main thread only.
class TweenManager {
 public:
  // Plays `tween` from the next frame (every tween factory calls this).
  static void add(const std::shared_ptr<Tween>& tween);
  static void remove(const Tween* tween);

  // Advances every tween; the frame hook calls this.
  static void update(double scaledDelta, double unscaledDelta);

  // Kills the tweens animating `target` (with `complete`, each first jumps to its end); the
  // number killed.
  static int kill(const void* target, bool complete = false);
  static int killAll(bool complete = false);
  static int pause(const void* target);
  static int play(const void* target);
  static std::vector<std::shared_ptr<Tween>> tweensOf(const void* target);
  static bool isTweening(const void* target);
  // Active tweens, playing or paused.
  static std::size_t activeCount();
  // Drops every tween without callbacks (an engine reset).
  static void clear();
};

}  // namespace engine
