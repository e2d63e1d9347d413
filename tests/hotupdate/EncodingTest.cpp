/*
 * Checks the text formats an update relies on: ByteText writes a payload as decimal byte values
 * separated by spaces and reads it back, WholeNumber reads signed 32-bit decimals, and
 * VersionManifest splits a decoded payload at | into fields. A failed parse yields no value and a
 * ParseError that tells malformed text, a number out of range and too few fields apart.
 * UpdateMgr's stringTobin and binToString are held to the same tables as ByteText.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hotupdate/ByteText.h"
#include "hotupdate/UpdateMgr.h"
#include "hotupdate/VersionManifest.h"
#include "hotupdate/WholeNumber.h"

using HotUpdate::ByteText;
using HotUpdate::ParseError;
using HotUpdate::UpdateMgr;
using HotUpdate::VersionManifest;
using HotUpdate::WholeNumber;

namespace {

// Encoding loses whatever is not ASCII: a character of two, three or four bytes becomes a single
// 63, the code of "?", so decoding cannot bring it back.
TEST(ByteText, EncodesEachCharacterAsOneDecimalByte) {
  struct Case {
    std::string payload, encoded;
  } cases[] = {
      {"abc", "97 98 99"},
      {"100|", "49 48 48 124"},
      {"", ""},
      {std::string("\0\x7f", 2), "0 127"},
      {"1|7", "49 124 55"},
      {"\xc3\xa9", "63"},  // é: one character, one "?"
      {"\xe4\xb8\xad"
       "a",
       "63 97"},                   // 中a
      {"\xf0\x9f\x98\x80", "63"},  // an emoji
      {"\xff"
       "a",
       "63 97"},  // a stray byte
      {"\xc3"
       "a",
       "63 97"},  // a cut sequence keeps the next character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(ByteText::encode(c.payload), c.encoded);
    EXPECT_EQ(UpdateMgr::stringTobin(c.payload), c.encoded);
  }
}

// Pieces are cut at single spaces, so a leading, trailing or doubled space makes an empty piece,
// which is a Format error. A tab or line break next to digits is tolerated, but a lone line break
// is not, while empty text decodes to an empty payload. Values from 128 to 255 are in range yet
// come back as "?"; 256 is an Overflow.
TEST(ByteText, DecodesPiecesAndRefusesMalformedOnes) {
  struct Case {
    std::string encoded;
    std::optional<std::string> payload;  // nullopt: the error below
    ParseError error;
  } cases[] = {
      {"97 98 99", "abc", ParseError::None},
      {"97 98 99\n", "abc", ParseError::None},
      {"\t97 98\r\n", "ab", ParseError::None},
      {"097 0", std::string("a\0", 2), ParseError::None},
      {"200 97", "?a", ParseError::None},
      {"255", "?", ParseError::None},
      {"", "", ParseError::None},
      {"97  98", std::nullopt, ParseError::Format},
      {" 97", std::nullopt, ParseError::Format},
      {"97 ", std::nullopt, ParseError::Format},
      {" ", std::nullopt, ParseError::Format},
      {"\n", std::nullopt, ParseError::Format},
      {"9a", std::nullopt, ParseError::Format},
      {"-1", std::nullopt, ParseError::Format},
      {"+5", std::nullopt, ParseError::Format},
      {"97,98", std::nullopt, ParseError::Format},
      {"256", std::nullopt, ParseError::Overflow},
      {"97 1000", std::nullopt, ParseError::Overflow},
      {"99999999999999999999999", std::nullopt, ParseError::Overflow},
      {"256 x", std::nullopt, ParseError::Overflow},  // the first bad piece decides
      {"x 256", std::nullopt, ParseError::Format},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.encoded + "]");
    // No row expects Incomplete, so a parse that never sets the error fails the check, successful
    // ones included.
    ParseError error = ParseError::Incomplete;
    const auto payload = UpdateMgr::binToString(c.encoded, &error);
    EXPECT_EQ(payload, c.payload);
    EXPECT_EQ(error, c.error);
  }
}

TEST(ByteText, EveryAsciiPayloadRoundTrips) {
  std::string all;
  // The loop ends at 127 because higher values decode to "?" and could not round-trip.
  for (int c = 0; c < 128; ++c) all.push_back(static_cast<char>(c));
  const std::string payloads[] = {all, "1.2.3.40|12|d41d8cd98f00b204e9800998ecf8427e|velto|2|30",
                                  R"({"version_list":[{"n":"a/b.lu","m":"x","s":1}]})"};
  for (const auto& p : payloads) {
    const auto decoded = ByteText::decode(ByteText::encode(p));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.payload, p);
  }
}

// Unlike a ByteText piece, a number here may have a sign and spaces around it. Digits beyond the
// 32-bit range are an Overflow however many there are, whereas a lone sign or empty text is a
// Format error.
TEST(WholeNumber, ReadsSigned32BitDecimals) {
  struct Case {
    std::string text;
    // The lowest value is spelled -2147483647 - 1 in the table because 2147483648 does not fit an
    // int, so negating it directly would give a wider type.
    std::optional<std::int32_t> value;
    ParseError error;
  } cases[] = {
      {"7", 7, ParseError::None},
      {" 42\n", 42, ParseError::None},
      {"-3", -3, ParseError::None},
      {"+3", 3, ParseError::None},
      {"007", 7, ParseError::None},
      {"2147483647", 2147483647, ParseError::None},
      {"-2147483648", -2147483647 - 1, ParseError::None},
      {"2147483648", std::nullopt, ParseError::Overflow},
      {"-2147483649", std::nullopt, ParseError::Overflow},
      {"123456789012345678901234567890", std::nullopt, ParseError::Overflow},
      {"", std::nullopt, ParseError::Format},
      {"-", std::nullopt, ParseError::Format},
      {"1.5", std::nullopt, ParseError::Format},
      {"1 2", std::nullopt, ParseError::Format},
      {"abc", std::nullopt, ParseError::Format},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    ParseError error = ParseError::Incomplete;
    EXPECT_EQ(WholeNumber::parse(c.text, &error), c.value);
    EXPECT_EQ(error, c.error);
  }
}

// Four fields are required, and the two thresholds are read as a pair from six fields on: with
// five, the lone 2 is ignored, and fields after the sixth are ignored too. A threshold that is
// read must be a valid number, or the whole manifest is refused. An empty digest passes, as in
// 100|-1||velto, but an empty version is a Format error.
TEST(VersionManifest, ReadsFieldsAndThresholdsOnlyFromSixFields) {
  struct Case {
    std::string payload;
    ParseError error;
    // Rows that fail carry 0 here as a filler that is never compared.
    std::int32_t version;
    std::optional<std::int32_t> visiSize, visiNum;
  } cases[] = {
      {"1.0.0.1|7|d41d|velto", ParseError::None, 7, std::nullopt, std::nullopt},
      {"1.0.0.1|7|d41d|velto|2|30", ParseError::None, 7, 2, 30},
      {"1.0.0.1|7|d41d|velto|2", ParseError::None, 7, std::nullopt, std::nullopt},
      {"1.0.0.1|7|d41d|velto|2|30|extra|more", ParseError::None, 7, 2, 30},
      {"100|-1||velto", ParseError::None, -1, std::nullopt, std::nullopt},
      {"1.0.0.1|7|d41d", ParseError::Incomplete, 0, std::nullopt, std::nullopt},
      {"", ParseError::Incomplete, 0, std::nullopt, std::nullopt},
      {"1|x|d|velto", ParseError::Format, 0, std::nullopt, std::nullopt},
      {"1||d|velto", ParseError::Format, 0, std::nullopt, std::nullopt},
      {"1|99999999999|d|velto", ParseError::Overflow, 0, std::nullopt, std::nullopt},
      {"1|7|d|velto|2|x", ParseError::Format, 0, std::nullopt, std::nullopt},
      {"1|7|d|velto|3000000000|1", ParseError::Overflow, 0, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    ParseError error = ParseError::None;
    const auto m = VersionManifest::parse(c.payload, &error);
    EXPECT_EQ(error, c.error);
    ASSERT_EQ(m.has_value(), c.error == ParseError::None);
    // A refused manifest has no fields to look at, so its row ends here.
    if (!m) continue;
    EXPECT_EQ(m->version, c.version);
    EXPECT_EQ(m->visiSize, c.visiSize);
    EXPECT_EQ(m->visiNum, c.visiNum);
  }
  // The error argument can be left out when only the result matters.
  const auto m = VersionManifest::parse("1.2.3.40|12|abc|velto|2|30");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->miniVersion, "1.2.3.40");
  EXPECT_EQ(m->digest, "abc");
  EXPECT_EQ(m->game, "velto");
  // payload() must give back the very text that was parsed, thresholds included.
  EXPECT_EQ(m->payload(), "1.2.3.40|12|abc|velto|2|30");
}

}  // namespace
