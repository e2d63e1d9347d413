#pragma once

namespace engine {

// Frame time, read anywhere on the main thread. Written by the engine at the start of each frame
// (and of each fixed tick, during which deltaTime() is the fixed step).
class Time {
 public:
  // Seconds of scaled time since the previous frame (fixedDeltaTime inside fixedUpdate).
  static double deltaTime() { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
  static double unscaledDeltaTime() { return unscaledDeltaTime_; }
  // Scaled seconds since start, at the beginning of this frame (fixed time inside fixedUpdate).
  static double time() { return inFixed_ ? fixedTime_ : time_; }
  static double unscaledTime() { return unscaledTime_; }
  static double fixedTime() { return fixedTime_; }
  // Wall-clock seconds since the engine started (frame time in deterministic mode).
  static double realtimeSinceStartup();
  // Frames begun since start; the first frame is 1.
  static long long frameCount() { return frameCount_; }

  static double timeScale() { return timeScale_; }
  // Negative (and NaN) values are taken as 0.
  static void setTimeScale(double scale) { timeScale_ = scale >= 0 ? scale : 0; }
  static double fixedDeltaTime() { return fixedDeltaTime_; }
  // Values not above zero are ignored.
  static void setFixedDeltaTime(double seconds) {
    if (seconds > 0) fixedDeltaTime_ = seconds;
  }
  // The most scaled time one frame feeds to the fixed tick (keeps a stall from causing a burst).
  static double maximumDeltaTime() { return maximumDeltaTime_; }
  static void setMaximumDeltaTime(double seconds) {
    if (seconds > 0) maximumDeltaTime_ = seconds;
  }

 private:
  friend class Engine;
  static void resetAll();

  static inline double deltaTime_ = 0;
  static inline double unscaledDeltaTime_ = 0;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline double fixedTime_ = 0;
  static inline long long frameCount_ = 0;
  static inline double timeScale_ = 1;
  static inline double fixedDeltaTime_ = 0.02;
  static inline double maximumDeltaTime_ = 1.0 / 3.0;
  static inline bool inFixed_ = false;
};

}  // namespace engine
