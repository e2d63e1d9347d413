#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Random draws of engine-side components (a wheel's curve, a tick sound) that belong to the
// run rather than to a script generator. The sequence starts from the setting
// `engine.randomSeed` (default 1) at the first draw after the settings are (re)configured, so
// every run with the same settings draws the same; outside --deterministic runs without that
// setting it starts from the device's entropy instead. Main thread only.
class RunRandom {
 public:
  // Uniform in 0..n-1; 0 when n is 0.
  static std::size_t pick(std::size_t n);
  static std::uint32_t next();
  // The next draw starts the sequence again from the settings.
  static void reseed();

  static constexpr long long kDefaultSeed = 1;
};

}  // namespace engine
