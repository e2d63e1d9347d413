#pragma once

#include <cstdint>

namespace Core::Util {

// 48-bit linear congruential generator (drand48 constants). Sequences are
// bit-exact across platforms, which scripts rely on for replays. Not thread-safe:
// one instance per thread.
class Random {
 public:
  static constexpr std::int64_t multiplier = 0x5DEECE66DLL;
  static constexpr std::int64_t addend = 0xBLL;
  static constexpr std::int64_t mask = (1LL << 48) - 1;

  // State 0, not scrambled: every generator made this way yields the same sequence.
  Random() = default;
  explicit Random(std::int64_t seed) : seed_(initialScramble(seed)) {}

  static constexpr std::int64_t initialScramble(std::int64_t seed) {
    return (seed ^ multiplier) & mask;
  }
  void setSeed(std::int64_t seed) { seed_ = initialScramble(seed); }
  // The current 48-bit state.
  std::int64_t seed() const { return seed_; }

  // Whether next(bits) gives what it promises: 1..32, or 48.
  static constexpr bool validBits(std::int32_t bits) {
    return (bits >= 1 && bits <= 32) || bits == 48;
  }

  // Advances the state and returns its top `bits` bits (1..32; 48 gives the low
  // 32 bits of the state). Any other count still steps the state, and its shift
  // (48 - bits, in 32-bit wrap-around) is taken modulo 64, so no value is undefined.
  std::int32_t next(std::int32_t bits) {
    const std::uint64_t state =
        (static_cast<std::uint64_t>(seed_) * static_cast<std::uint64_t>(multiplier) +
         static_cast<std::uint64_t>(addend)) &
        static_cast<std::uint64_t>(mask);
    seed_ = static_cast<std::int64_t>(state);
    const unsigned shift = (48u - static_cast<std::uint32_t>(bits)) & 63u;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(state >> shift));
  }

  std::int32_t nextInt() { return next(32); }
  // Uniform in 0..n-1 for n >= 1; n = 0 gives 0.
  std::int32_t nextInt(std::int32_t n) {
    const auto un = static_cast<std::uint32_t>(n);
    if ((un & (un - 1u)) == 0) {
      const std::int64_t product = static_cast<std::int64_t>(n) * next(31);
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(product >> 31));
    }
    std::int32_t bits = 0;
    std::int32_t val = 0;
    do {
      bits = next(31);
      val = bits % n;
    } while (static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) -
                                       static_cast<std::uint32_t>(val) + (un - 1u)) < 0);
    return val;
  }
  std::int64_t nextLong();
  bool nextBoolean() { return next(1) != 0; }
  float nextFloat();
  double nextDouble();

 private:
  std::int64_t seed_ = 0;
};

}  // namespace Core::Util
