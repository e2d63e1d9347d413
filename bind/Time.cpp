/*
 * Presents the engine's clock to scripts as static properties, read from the engine at the moment
 * of access. timeScale is the one value a script can write.
 */
#include "engine/Time.h"

#include "script/Class.h"

namespace bind {

namespace {
// An empty tag type, as the clock has no instances.
struct TimeFacade {};
}  // namespace

void publishTime(script::Runtime& rt) {
  using engine::Time;
  // With a timeScale of 0.5, a frame of 0.02 seconds gives a deltaTime of 0.01 and an
  // unscaledDeltaTime of 0.02. At 0 the scaled clock stands still, so animation of a pause menu
  // needs the unscaled values. realtimeSinceStartup can differ between two reads in one frame.
  script::Class<TimeFacade>(rt, "Engine.Time", "Frame time, in seconds.")
      .staticProperty(
          "deltaTime", [] { return Time::deltaTime(); },
          "Scaled time of the last frame (of the fixed step inside fixed updates).")
      .staticProperty(
          "unscaledDeltaTime", [] { return Time::unscaledDeltaTime(); },
          "Time of the last frame, ignoring the time scale.")
      .staticProperty(
          "time", [] { return Time::time(); }, "Scaled time since start at this frame.")
      .staticProperty(
          "unscaledTime", [] { return Time::unscaledTime(); },
          "Time since start at this frame, ignoring the time scale.")
      .staticProperty(
          "fixedTime", [] { return Time::fixedTime(); }, "Time of the last fixed step.")
      .staticProperty(
          "realtimeSinceStartup", [] { return Time::realtimeSinceStartup(); },
          "Real time since start, read now.")
      .staticProperty(
          "frameCount", [] { return Time::frameCount(); }, "Frames run so far.")
      .staticProperty(
          "fixedDeltaTime", [] { return Time::fixedDeltaTime(); }, "Period of the fixed step.")
      .staticProperty(
          "timeScale", [] { return Time::timeScale(); }, [](double s) { Time::setTimeScale(s); },
          "Speed of scaled time (1: real time, 0: paused).");
}

}  // namespace bind
