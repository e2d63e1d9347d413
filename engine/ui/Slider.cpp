#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentRegistry.h"

namespace engine {

void Slider::setValue(float v) {
  if (std::isnan(v)) return;
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  value_ = std::clamp(v, lo, hi);
}

float Slider::normalizedValue() const {
  const float range = maxValue - minValue;
  if (range == 0) return 0;
  return (value_ - minValue) / range;
}

void Slider::registerType() {
  ComponentRegistry::instance()
      .add<Slider>()
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .setter<float>("value", [](Slider& s, float v) { s.setValue(v); });
}

}  // namespace engine
