/*
 * Checks the CRC-32 helper from two sides: fixed check values for known inputs, and a slow
 * bit-by-bit calculation that works out the expected result for generated data. The number form
 * and the four-byte form are both compared, so a change in the algorithm or in the byte order
 * fails here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/Crc32.h"

namespace {

using Core::Util::Crc32;

std::span<const std::uint8_t> bytesOf(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Crc32, CheckValueAndEmptyInputs) {
  EXPECT_EQ(Crc32::ComputeChecksum(bytesOf("123456789")), 0xCBF43926u);
  EXPECT_EQ(Crc32::ComputeChecksum({}), 0u);  // null array
  const std::vector<std::uint8_t> empty;
  EXPECT_EQ(Crc32::ComputeChecksum(empty), 0u);
  // The byte form puts the least significant byte first: 0xCBF43926 comes out as 26 39 F4 CB.
  EXPECT_EQ(Crc32::ComputeChecksumBytes(bytesOf("123456789")),
            (std::array<std::uint8_t, 4>{0x26, 0x39, 0xF4, 0xCB}));
}

// Published check values, independent of any implementation at hand.
TEST(Crc32, KnownVectors) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::uint32_t crc;
  };
  const std::string_view fox = "The quick brown fox jumps over the lazy dog";
  const Case cases[] = {
      {{'a'}, 0xE8B7BE43u},
      {{'a', 'b', 'c'}, 0x352441C2u},
      {std::vector<std::uint8_t>(fox.begin(), fox.end()), 0x414FA339u},
      {std::vector<std::uint8_t>(32, 0x00), 0x190A55ADu},
      {std::vector<std::uint8_t>(32, 0xFF), 0xFF6CAB0Bu},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Crc32::ComputeChecksum(c.bytes), c.crc) << c.bytes.size() << " bytes";
  }
}

// The checksum a bit at a time, straight from the polynomial: what the table-driven checksum
// has always given.
std::uint32_t bitwiseCrc(std::span<const std::uint8_t> bytes) {
  // Starting from all ones and inverting at the end makes an empty input give 0, since ~0xFFFFFFFF
  // is 0.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) {
    crc ^= b;
    // Bits leave at the low end, so the polynomial is in its reflected form and is applied when
    // the bit shifted out is 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xEDB88320u : 0u);
  }
  return ~crc;
}

TEST(Crc32, MatchesTheBitwiseDefinitionOnAssortedInputs) {
  std::mt19937 gen(7);
  for (std::size_t size : {1u, 2u, 3u, 255u, 256u, 257u, 4096u, 65537u}) {
    std::vector<std::uint8_t> data(size);
    for (auto& b : data) {
      b = static_cast<std::uint8_t>(gen());
    }
    const auto expected = bitwiseCrc(data);
    EXPECT_EQ(Crc32::ComputeChecksum(data), expected) << "size " << size;
    const auto four = Crc32::ComputeChecksumBytes(data);
    // four[3] is widened to unsigned before the shift: a byte promotes to int, and 0x80 or more
    // shifted by 24 would reach the sign bit.
    EXPECT_EQ(four[0] | four[1] << 8 | four[2] << 16 | static_cast<std::uint32_t>(four[3]) << 24,
              expected);
  }
  // A single all-ones byte exercises the high table entries.
  const std::vector<std::uint8_t> ff(1, 0xFF);
  EXPECT_EQ(Crc32::ComputeChecksum(ff), bitwiseCrc(ff));
}

}  // namespace
