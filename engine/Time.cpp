/*
 * Takes real time from the engine and puts the frame clock back to the same values its fields
 * start with.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

namespace engine {

double Time::realtimeSinceStartup() { return Engine::instance().realtimeSinceStartup(); }

void Time::resetAll() {
  deltaTime_ = 0;
  unscaledDeltaTime_ = 0;
  time_ = 0;
  unscaledTime_ = 0;
  fixedTime_ = 0;
  frameCount_ = 0;
  timeScale_ = 1;
  fixedDeltaTime_ = 0.02;
  maximumDeltaTime_ = 1.0 / 3.0;
  inFixed_ = false;
}

}  // namespace engine
