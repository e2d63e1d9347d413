// Random against a hand-written 48-bit generator loop in the same run; "ratio" is
// our draws per second over the loop's (1.0 = as fast).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "util/Random.h"

namespace {

using Clock = std::chrono::steady_clock;
// Draws per timed pass: 65536 of them make the two clock reads around a pass negligible.
constexpr int kDraws = 1 << 16;

template <typename Ours, typename Ref>
void compare(benchmark::State& state, Ours ours, Ref ref) {
  Clock::duration oursTime{};
  Clock::duration refTime{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    // Each side returns a value built from all its draws, and using it here keeps the compiler
    // from removing the loop.
    benchmark::DoNotOptimize(ref());
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(ours());
    auto t2 = Clock::now();
    refTime += t1 - t0;
    oursTime += t2 - t1;
  }
  const double draws = static_cast<double>(state.iterations()) * kDraws;
  const double oursSec = std::chrono::duration<double>(oursTime).count();
  const double refSec = std::chrono::duration<double>(refTime).count();
  state.counters["ours_Mdraws"] = draws / oursSec / 1e6;
  state.counters["loop_Mdraws"] = draws / refSec / 1e6;
  // Both sides make the same number of draws, so the inverse ratio of times equals the ratio of
  // speeds.
  state.counters["ratio"] = refSec / oursSec;
}

void BM_RandomNextInt(benchmark::State& state) {
  Core::Util::Random r(12345);
  // The loop starts from the scrambled form of the seed given to r. Both states are captured by
  // reference, so later iterations continue the sequences rather than replay them.
  std::uint64_t s = static_cast<std::uint64_t>(Core::Util::Random::initialScramble(12345));
  compare(
      state,
      [&r] {
        std::int32_t sum = 0;
        for (int i = 0; i < kDraws; ++i) {
          // Xor mixes in full-range values without the signed overflow that adding them could
          // cause.
          sum ^= r.nextInt();
        }
        return sum;
      },
      [&s] {
        std::int32_t sum = 0;
        for (int i = 0; i < kDraws; ++i) {
          // One linear congruential step; the mask keeps the state to 48 bits.
          s = (s * 0x5DEECE66DULL + 0xBULL) & ((1ULL << 48) - 1);
          // The upper 32 bits of the state are the draw, and its top bit becomes the sign.
          sum ^= static_cast<std::int32_t>(static_cast<std::uint32_t>(s >> 16));
        }
        return sum;
      });
}

void BM_RandomNextIntBound(benchmark::State& state) {
  Core::Util::Random r(777);
  std::uint64_t s = static_cast<std::uint64_t>(Core::Util::Random::initialScramble(777));
  compare(
      state,
      [&r] {
        std::int32_t sum = 0;
        for (int i = 0; i < kDraws; ++i) {
          // Plain addition fits here: 65536 draws of at most 99 sum to no more than 6488064.
          sum += r.nextInt(100);
        }
        return sum;
      },
      [&s] {
        std::int32_t sum = 0;
        for (int i = 0; i < kDraws; ++i) {
          std::int32_t bits = 0;
          std::int32_t val = 0;
          do {
            s = (s * 0x5DEECE66DULL + 0xBULL) & ((1ULL << 48) - 1);
            // Shifting by 17 leaves 31 of the 48 bits, so bits is never negative and the remainder
            // lies between 0 and 99.
            bits = static_cast<std::int32_t>(s >> 17);
            val = bits % 100;
          } while (bits - val + 99 < 0);
          sum += val;
        }
        return sum;
      });
}

}  // namespace

BENCHMARK(BM_RandomNextInt);
BENCHMARK(BM_RandomNextIntBound);

// The one entry point of bench_util_core.
BENCHMARK_MAIN();
