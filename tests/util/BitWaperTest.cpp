/*
 * Checks signed 32-bit XOR against a table of pairs, in both operand orders.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "util/BitWaper.h"

namespace {

TEST(BitWaper, XorOverTheWholeSignedRange) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int32_t a, b, expected;
  };
  // Complements give -1, as with 0x0F0F0F0F and -0x0F0F0F10. For -1 and kMax just the sign bit
  // differs, which leaves kMin.
  const Case cases[] = {
      {0, 0, 0},
      {5, 3, 6},
      {-1, 0, -1},
      {-1, kMax, kMin},
      {kMin, kMax, -1},
      {-1, -1, 0},
      {-2, 1, -1},
      {0x0F0F0F0F, -0x0F0F0F10, -1},
      {123456, 654321, 530865},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BitWaper::Xor(c.a, c.b), c.expected) << c.a << " ^ " << c.b;
    EXPECT_EQ(BitWaper::Xor(c.b, c.a), c.expected);
  }
}

}  // namespace
