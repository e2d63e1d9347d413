#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The easing curves of the tweening package. The numbers are those scripts and scene files use.
enum class Ease {
  Unset = 0,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Curve shapes on the unit interval: 0 at 0 and 1 at 1 (back and elastic overshoot between).
class Easing {
 public:
  // A tween that names no curve eases out quadratically.
  static constexpr Ease kDefault = Ease::OutQuad;
  static constexpr float kBackOvershoot = 1.70158f;
  static constexpr float kElasticPeriod = 0.3f;

  // The curve at t (clamped to [0, 1]); Unset is the default curve.
  static float evaluate(Ease ease, float t);
  static std::optional<Ease> fromName(std::string_view name);
  static const char* name(Ease ease);
};

}  // namespace engine
