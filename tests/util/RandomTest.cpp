/*
 * Checks the random generator against a table of precomputed draws and against rules on seeding,
 * bit counts and bounds. The table test replays rows in order on one generator, comparing both the
 * drawn value and the state left behind. The other tests mostly run two generators side by side,
 * since equal states must give equal draws from then on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "util/Random.h"

namespace {

using Core::Util::Random;

enum class Op { Int, IntBound, Long, Boolean, Float, Double, Next };

// One expected draw. integer holds the result for the integer and boolean operations, real the one
// for Float and Double, and arg is passed on for IntBound and Next alone. stateAfter is what
// seed() must report once the draw is done.
struct Row {
  bool seeded;
  std::int64_t seed;
  Op op;
  std::int32_t arg;
  std::int64_t integer;
  double real;
  std::int64_t stateAfter;
};

// Computed by make_random_table.py with Python's unbounded integers.
const Row kRows[] = {
#include "RandomTable.inc"
};

TEST(Random, MatchesReferenceSequences) {
  const Row* first = nullptr;
  Random r;
  for (const Row& row : kRows) {
    // Neighbouring rows with the same seeding form one sequence and share a generator. A fresh one
    // is built only where the seeding changes, so row order within a sequence matters.
    if (first == nullptr || row.seeded != first->seeded || row.seed != first->seed) {
      first = &row;
      r = row.seeded ? Random(row.seed) : Random();
    }
    SCOPED_TRACE("seed " + std::to_string(row.seed) + " op " +
                 std::to_string(static_cast<int>(row.op)) + " arg " + std::to_string(row.arg) +
                 " row " + std::to_string(&row - kRows));
    switch (row.op) {
      case Op::Int:
        EXPECT_EQ(r.nextInt(), row.integer);
        break;
      case Op::IntBound:
        EXPECT_EQ(r.nextInt(row.arg), row.integer);
        break;
      case Op::Long:
        EXPECT_EQ(r.nextLong(), row.integer);
        break;
      case Op::Boolean:
        EXPECT_EQ(r.nextBoolean(), row.integer != 0);
        break;
      case Op::Float:
        // The table stores a double, so it is narrowed to float before the exact comparison.
        EXPECT_EQ(r.nextFloat(), static_cast<float>(row.real));
        break;
      case Op::Double:
        EXPECT_EQ(r.nextDouble(), row.real);
        break;
      case Op::Next:
        EXPECT_EQ(r.next(row.arg), row.integer);
        break;
    }
    // A wrong state would spoil the following draws too, so the test stops at the first one.
    ASSERT_EQ(r.seed(), row.stateAfter);
  }
}

TEST(Random, SeedingRules) {
  EXPECT_EQ(Random().seed(), 0);
  EXPECT_EQ(Random::initialScramble(0), 0x5DEECE66DLL);
  EXPECT_EQ(Random::initialScramble(0x5DEECE66DLL), 0);
  // -1 has all bits set, so the XOR with 0x5DEECE66D flips them, and masking to 48 bits leaves
  // 0xFFFA21131992.
  EXPECT_EQ(Random::initialScramble(-1), 0xFFFA21131992LL);  // only 48 bits survive
  EXPECT_EQ(Random(42).seed(), Random::initialScramble(42));

  Random a(99);
  a.nextLong();
  // Reseeding must drop whatever state the earlier draw left, making a equal to a fresh Random(7).
  a.setSeed(7);
  Random b(7);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(a.nextInt(), b.nextInt());
  }

  Random c;
  Random d;
  EXPECT_EQ(c.nextInt(), 0);
  d.nextInt();
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(c.nextLong(), d.nextLong());
  }
}

// Counts outside 1..32 and 48 never overflow: the shift 48 - bits wraps at 32 bits and is
// taken modulo 64, so each extreme draws what its shift twin draws, and the state steps once.
TEST(Random, ExtremeBitCountsWrapLikeTheirShiftTwins) {
  struct Twin {
    std::int32_t extreme, twin;
  };
  // For INT32_MIN the shift 48 - bits is 2147483696, which wraps to -2147483600; modulo 64 that is
  // 48, the same shift as for bits = 0.
  const Twin twins[] = {
      {INT32_MIN, 0},        // shift 48
      {INT32_MIN + 1, 1},    // shift 47
      {INT32_MIN + 47, 47},  // shift 1
      {INT32_MIN + 48, 48},  // shift 0
      {INT32_MAX, -1},       // shift 49
      {-2147483601, -2147483601 + 64},
  };
  for (const Twin& t : twins) {
    SCOPED_TRACE(testing::Message() << t.extreme << " ~ " << t.twin);
    Random a(77);
    Random b(77);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(a.next(t.extreme), b.next(t.twin));
      EXPECT_EQ(a.seed(), b.seed());
    }
  }
  for (std::int32_t bits : {0, 33, 47, 49, 64, -1, INT32_MIN, INT32_MAX})
    EXPECT_FALSE(Random::validBits(bits)) << bits;
  for (std::int32_t bits : {1, 16, 31, 32, 48}) EXPECT_TRUE(Random::validBits(bits)) << bits;
}

TEST(Random, BoundedDrawsStepAndRange) {
  // A power of two (and 0) costs exactly one step of the state.
  for (std::int32_t n : {0, 1, 2, 16, 1 << 30}) {
    Random a(5);
    Random b(5);
    const std::int32_t v = a.nextInt(n);
    // One plain next call serves as the yardstick for a single step of the state.
    b.next(31);
    EXPECT_EQ(a.seed(), b.seed()) << n;
    if (n == 0) {
      EXPECT_EQ(v, 0);
    } else {
      EXPECT_GE(v, 0);
      EXPECT_LT(v, n);
    }
  }
  Random zero(123);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(zero.nextInt(0), 0);
  }
  Random r(2024);
  // Mixes powers of two with other bounds up to the largest int, as the two kinds can be drawn
  // differently.
  for (std::int32_t n : {1, 3, 16, 100, (1 << 30) + 1, INT32_MAX}) {
    for (int i = 0; i < 2000; ++i) {
      const std::int32_t v = r.nextInt(n);
      ASSERT_GE(v, 0);
      ASSERT_LT(v, n);
    }
  }
  for (int i = 0; i < 2000; ++i) {
    const float f = r.nextFloat();
    const double d = r.nextDouble();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
  }
}

}  // namespace
