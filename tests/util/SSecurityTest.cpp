/*
 * Checks XXTEA encryption of byte arrays and the word-level routine beneath it. Bytes are grouped
 * into little-endian 32-bit words, and leftover bytes that fill no word stay unencrypted. The
 * tests compare with reference vectors, go forth and back with the same key, and try sizes and
 * word counts at and beyond the limits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "util/SSecurity.h"

namespace {

using Core::Util::SSecurity;
using Bytes = std::vector<std::uint8_t>;

// Turns each pair of hex digits into one byte, so "01ff" gives 1 and 255. An odd last digit is
// dropped, and std::stoi throws if a pair does not start with a hex digit.
Bytes fromHex(const std::string& hex) {
  Bytes b;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    b.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return b;
}

struct Vector {
  SSecurity::Key key;
  const char* plain;
  const char* cipher;
};

// Computed by make_xxtea_vectors.py, a reference written separately in Python.
const Vector kVectors[] = {
#include "XxteaVectors.inc"
};

TEST(SSecurity, MatchesReferenceVectorsBothWays) {
  for (const auto& v : kVectors) {
    const Bytes plain = fromHex(v.plain);
    const Bytes cipher = fromHex(v.cipher);
    SCOPED_TRACE(std::to_string(plain.size()) + " bytes, key word " + std::to_string(v.key[0]));
    // The coding works in place, so a copy is used and plain stays available for the comparison
    // after decoding.
    Bytes data = plain;
    EXPECT_TRUE(SSecurity::xxteaEncode(data, v.key));
    EXPECT_EQ(data, cipher);
    EXPECT_TRUE(SSecurity::xxteaDecode(data, v.key));
    EXPECT_EQ(data, plain);
  }
}

TEST(SSecurity, ShortArraysAndTailBytesAreLeftAlone) {
  const SSecurity::Key key{1, 2, 3, 4};
  // Sizes 0 to 7 hold fewer than two whole words, too little for the cipher to mix; the calls
  // still report success.
  for (std::size_t size = 0; size < 8; ++size) {
    Bytes data(size, 0xA5);
    EXPECT_TRUE(SSecurity::xxteaEncode(data, key));
    EXPECT_EQ(data, Bytes(size, 0xA5));
    EXPECT_TRUE(SSecurity::xxteaDecode(data, key));
    EXPECT_EQ(data, Bytes(size, 0xA5));
  }
  EXPECT_TRUE(SSecurity::xxteaEncode({}, key));  // null array

  // 10 bytes: two words are encrypted, bytes 8 and 9 stay as they were.
  const Bytes plain{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  Bytes data = plain;
  ASSERT_TRUE(SSecurity::xxteaEncode(data, key));
  ASSERT_EQ(data.size(), 10u);
  EXPECT_NE(Bytes(data.begin(), data.begin() + 8), Bytes(plain.begin(), plain.begin() + 8));
  EXPECT_EQ(data[8], 8);
  EXPECT_EQ(data[9], 9);
  // The same as encrypting the first 8 bytes alone.
  Bytes eight(plain.begin(), plain.begin() + 8);
  ASSERT_TRUE(SSecurity::xxteaEncode(eight, key));
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 8), eight);
  ASSERT_TRUE(SSecurity::xxteaDecode(data, key));
  EXPECT_EQ(data, plain);
}

TEST(SSecurity, WrongKeyDoesNotRestore) {
  Bytes data(24);
  for (std::size_t i = 0; i < data.size(); ++i) {
    data[i] = static_cast<std::uint8_t>(i);
  }
  const Bytes plain = data;
  ASSERT_TRUE(SSecurity::xxteaEncode(data, {1, 2, 3, 4}));
  // The keys differ in their last word alone, which must be enough to spoil the result.
  ASSERT_TRUE(SSecurity::xxteaDecode(data, {1, 2, 3, 5}));
  EXPECT_NE(data, plain);
}

TEST(SSecurity, ToUIntArrayIsLittleEndianAndDropsTheTail) {
  // 11 bytes make two words and three leftovers. The first byte is the lowest, so 01 02 03 04
  // becomes 0x04030201.
  const Bytes bytes{0x01, 0x02, 0x03, 0x04, 0xFF, 0x00, 0x00, 0x80, 0xAA, 0xBB, 0xCC};
  EXPECT_EQ(SSecurity::ToUIntArray(bytes), (std::vector<std::uint32_t>{0x04030201u, 0x800000FFu}));
  EXPECT_TRUE(SSecurity::ToUIntArray(Bytes{1, 2, 3}).empty());
  EXPECT_TRUE(SSecurity::ToUIntArray({}).empty());
}

TEST(SSecurity, BteaWorkCountRules) {
  const SSecurity::Key key{0xDEADBEEF, 0, 42, 7};
  const std::vector<std::uint32_t> original{10, 20, 30, 40};
  // Capturing begins before the accepted counts run, so the same log shows that they stay silent
  // and that each refused one writes an error.
  lhtest::LogCapture log;

  // -1..1 do nothing.
  for (std::int32_t n : {-1, 0, 1}) {
    auto v = original;
    SSecurity::btea(v, n, key);
    EXPECT_EQ(v, original) << n;
  }
  // Only the first |n| words take part, and -n undoes n.
  auto v = original;
  SSecurity::btea(v, 2, key);
  EXPECT_NE(v[0], 10u);
  EXPECT_EQ(v[2], 30u);
  EXPECT_EQ(v[3], 40u);
  // The same two words without the rest of the array must encrypt alike, which shows that words 2
  // and 3 have no influence.
  auto two = std::vector<std::uint32_t>{10, 20};
  SSecurity::btea(two, 2, key);
  EXPECT_EQ(v[0], two[0]);
  EXPECT_EQ(v[1], two[1]);
  SSecurity::btea(v, -2, key);
  EXPECT_EQ(v, original);
  EXPECT_TRUE(log.lines().empty());

  // More words than the array holds: refused, nothing touched, logged.
  for (std::int32_t n : {5, -5, INT32_MIN}) {
    auto w = original;
    SSecurity::btea(w, n, key);
    EXPECT_EQ(w, original) << n;
  }
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 3u);
}

}  // namespace
