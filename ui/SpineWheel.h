#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "script/FunctionRef.h"

// A prize wheel: spins five full turns plus the chosen slot along one of its curves, ticking a
// sound every 45 degrees, then tells the scripts which slot it stopped on.
class SpineWheel : public engine::ComponentOf<SpineWheel> {
 public:
  static constexpr float kSpinSeconds = 5;

  std::vector<engine::AnimationCurve> animationCurves;  // time (s) -> fraction of the turn
  bool spinning = false;
  float anglePerItem = 0;
  float randomTime = 5;
  std::int32_t itemCount = 8;
  std::int32_t itemNumber = 0;
  std::vector<std::string> sounds;  // clip names
  script::FunctionRef OnWheelEnd;

  void start() override;
  void init(std::int32_t count);
  // Spins to slot `index`; ignored while spinning.
  void Wheel(std::int32_t index);

  static void registerType();

 private:
  void reset(std::int32_t count);
  engine::Routine spin(float duration, float target);
};
