#pragma once

#include "engine/Component.h"

namespace engine {

// A slider: a value between minValue and maxValue (0 and 1 unless the scene says otherwise).
class Slider : public ComponentOf<Slider> {
 public:
  float minValue = 0;
  float maxValue = 1;

  float value() const { return value_; }
  // Clamped into [minValue, maxValue]; a value that is not a number leaves the slider as it was.
  void setValue(float v);
  // (value - minValue) / (maxValue - minValue); 0 for an empty range.
  float normalizedValue() const;

  static void registerType();

 private:
  float value_ = 0;
};

}  // namespace engine
