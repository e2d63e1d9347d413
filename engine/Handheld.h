#pragma once

namespace engine {

// The handset's own services. Vibrations are counted, so a run can tell they were asked for.
class Handheld {
 public:
  static void vibrate() { ++vibrations_; }
  static long long vibrations() { return vibrations_; }
  static void reset() { vibrations_ = 0; }

 private:
  static inline long long vibrations_ = 0;
};

}  // namespace engine
