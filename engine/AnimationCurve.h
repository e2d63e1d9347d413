#pragma once

#include <vector>

namespace engine {

// A curve through key frames: between two keys a cubic Hermite segment shaped by the left
// key's out tangent and the right key's in tangent; before the first key the first value,
// after the last key the last value.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  std::vector<Keyframe> keys;  // by time

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
  // From (0, 0) to (1, 1) with the given start and end slopes; 0 and 0 eases in and out.
  static AnimationCurve easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float evaluate(float time) const;
};

}  // namespace engine
