/*
 * Builds the wider random values from several bits-at-a-time draws of next(), so the order of
 * draws is part of the sequence.
 */
#include "util/Random.h"

namespace Core::Util {

std::int64_t Random::nextLong() {
  // The low half is signed and can borrow from the high one: high 1 and low -1 give 4294967295.
  const std::int32_t high = next(32);
  const std::int32_t low = next(32);
  // Unsigned sum: the wrap-around of the original arithmetic without signed overflow.
  return static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(static_cast<std::int64_t>(high)) << 32) +
      static_cast<std::uint64_t>(static_cast<std::int64_t>(low)));
}

float Random::nextFloat() { return static_cast<float>(next(24)) / static_cast<float>(1 << 24); }

// 26 high and 27 low bits fill the 53-bit precision of a double, so the result stays below 1.
double Random::nextDouble() {
  const std::int64_t high = next(26);
  const std::int64_t low = next(27);
  return static_cast<double>((high << 27) + low) * (1.0 / static_cast<double>(1LL << 53));
}

}  // namespace Core::Util
