/*
 * Computes easing curves as pure functions of a clamped t, and maps curves to and from their
 * names. The bounce and elastic shapes live in helpers that the in, out and in-out cases share by
 * mirroring or rescaling t.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The quarter-period shift puts the sine at -1 when t is 1, so the curve ends at 1. At t = 0 a
// residue of up to 2^-10 could remain, hence the exact early returns.
float inElastic(float t, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float s = period / 4;
  t -= 1;
  return -(std::pow(2.f, 10 * t) * std::sin((t - s) * (2 * kPi) / period));
}

float outElastic(float t, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float s = period / 4;
  return std::pow(2.f, -10 * t) * std::sin((t - s) * (2 * kPi) / period) + 1;
}

// Indexed by the enum's number, so the order must match Ease entry for entry.
constexpr std::array<const char*, 32> kNames{
    "Unset",     "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

float Easing::evaluate(Ease ease, float t) {
  if (!(t > 0)) t = 0;  // NaN too
  if (t > 1) t = 1;
  constexpr float s = kBackOvershoot;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
      return t * t;
    case Ease::Unset:
    case Ease::OutQuad:
      return -t * (t - 2);
    // Doubling t splits the curve into an ease-in half and a mirrored ease-out half. At t = 0.75,
    // t becomes 1.5, then 0.5, and the result is 0.875.
    case Ease::InOutQuad:
      t *= 2;
      if (t < 1) return 0.5f * t * t;
      t -= 1;
      return -0.5f * (t * (t - 2) - 1);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      t -= 1;
      return t * t * t + 1;
    case Ease::InOutCubic:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t;
      t -= 2;
      return 0.5f * (t * t * t + 2);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      t -= 1;
      // An even power loses the sign of t - 1, so the result is negated: t = 0.5 gives -(0.0625 -
      // 1) = 0.9375.
      return -(t * t * t * t - 1);
    case Ease::InOutQuart:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t * t;
      t -= 2;
      return -0.5f * (t * t * t * t - 2);
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      t -= 1;
      return t * t * t * t * t + 1;
    case Ease::InOutQuint:
      t *= 2;
      if (t < 1) return 0.5f * t * t * t * t * t;
      t -= 2;
      return 0.5f * (t * t * t * t * t + 2);
    case Ease::InExpo:
      // The power alone would give 2^-10 at 0, not 0.
      return t == 0 ? 0 : std::pow(2.f, 10 * (t - 1));
    case Ease::OutExpo:
      return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      t *= 2;
      if (t < 1) return 0.5f * std::pow(2.f, 10 * (t - 1));
      return 0.5f * (2 - std::pow(2.f, -10 * (t - 1)));
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      t -= 1;
      return std::sqrt(1 - t * t);
    case Ease::InOutCirc:
      t *= 2;
      if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
      t -= 2;
      return 0.5f * (std::sqrt(1 - t * t) + 1);
    case Ease::InElastic:
      return inElastic(t, kElasticPeriod);
    case Ease::OutElastic:
      return outElastic(t, kElasticPeriod);
    case Ease::InOutElastic: {
      constexpr float p = kElasticPeriod * 1.5f;
      if (t < 0.5f) return 0.5f * inElastic(2 * t, p);
      return 0.5f * outElastic(2 * t - 1, p) + 0.5f;
    }
    case Ease::InBack:
      // Negative until t is about 0.63: at 0.5 it gives about -0.088.
      return t * t * ((s + 1) * t - s);
    case Ease::OutBack:
      t -= 1;
      return t * t * ((s + 1) * t + s) + 1;
    case Ease::InOutBack: {
      constexpr float s2 = s * 1.525f;
      t *= 2;
      if (t < 1) return 0.5f * (t * t * ((s2 + 1) * t - s2));
      t -= 2;
      return 0.5f * (t * t * ((s2 + 1) * t + s2) + 2);
    }
    case Ease::InBounce:
      return 1 - outBounce(1 - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return 0.5f * (1 - outBounce(1 - 2 * t));
      return 0.5f * outBounce(2 * t - 1) + 0.5f;
  }
  // Reached only by a number outside the enum, which then acts as linear.
  return t;
}

// The match is exact and case-sensitive, and "Unset" is accepted as a name.
std::optional<Ease> Easing::fromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<Ease>(i);
  return std::nullopt;
}

const char* Easing::name(Ease ease) {
  // A negative value turns into a huge index, so one bound check covers both ends.
  const auto i = static_cast<std::size_t>(ease);
  return i < kNames.size() ? kNames[i] : "Unset";
}

}  // namespace engine
