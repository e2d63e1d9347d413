#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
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
  EXPECT_EQ(Crc32::ComputeChecksumBytes(bytesOf("123456789")),
            (std::array<std::uint8_t, 4>{0x26, 0x39, 0xF4, 0xCB}));
}

TEST(Crc32, MatchesZlibOnAssortedInputs) {
  std::mt19937 gen(7);
  for (std::size_t size : {1u, 2u, 3u, 255u, 256u, 257u, 4096u, 65537u}) {
    std::vector<std::uint8_t> data(size);
    for (auto& b : data) {
      b = static_cast<std::uint8_t>(gen());
    }
    const auto expected =
        static_cast<std::uint32_t>(crc32(0L, data.data(), static_cast<uInt>(data.size())));
    EXPECT_EQ(Crc32::ComputeChecksum(data), expected) << "size " << size;
    const auto four = Crc32::ComputeChecksumBytes(data);
    EXPECT_EQ(four[0] | four[1] << 8 | four[2] << 16 | static_cast<std::uint32_t>(four[3]) << 24,
              expected);
  }
  // A single all-ones byte exercises the high table entries.
  const std::vector<std::uint8_t> ff(1, 0xFF);
  EXPECT_EQ(Crc32::ComputeChecksum(ff), static_cast<std::uint32_t>(crc32(0L, ff.data(), 1)));
}

}  // namespace
