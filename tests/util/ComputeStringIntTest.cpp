/*
 * Pins down how ComputeStringInt reads text, calculates, shares results and reports errors. Cases
 * that fit a table go through the templated decimaltest helpers; the rest are written out one by
 * one. The identity tests matter most when changing the class: copies and some operator results
 * share one underlying body with an operand or with Zero(), so a setBody on one shows through the
 * other. Equals tells such sharing apart from mere equality of value, and the shared zero must
 * refuse to be written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/util/DecimalChecks.h"
#include "util/ComputeStringInt.h"

namespace {

using Sqrt::ComputeStringInt;

TEST(ComputeStringIntText, NormalForms) {
  decimaltest::expectNormalForms<ComputeStringInt>({
      {"+007", "7"},
      {"-000", "0"},
      {" 12 ", "12"},
      {"", "0"},
      {" \t\r\n", "0"},
      {"-", "0"},
      {"+", "0"},
      {"\t-0042\n", "-42"},
      {"0", "0"},
      {"-5", "-5"},
      {"\xE3\x80\x80"
       "99\xC2\xA0",
       "99"},  // ideographic and no-break spaces
      {"000000000000000000000000000000123456789012345678901234567890",
       "123456789012345678901234567890"},
      {"-00000000000000000000000000000000000000000", "0"},
  });
}

TEST(ComputeStringIntText, MadeFromValues) {
  EXPECT_EQ(ComputeStringInt().Body(), "0");
  // The cast makes the null a text pointer, so this checks that null text reads as zero instead of
  // throwing.
  EXPECT_EQ(ComputeStringInt(static_cast<const char*>(nullptr)).Body(), "0");
  // The smallest int64 has no positive counterpart, so a conversion that negated it first would
  // overflow. The largest uint64 on the next check does not fit int64 at all.
  EXPECT_EQ(ComputeStringInt(std::numeric_limits<std::int64_t>::min()).Body(),
            "-9223372036854775808");
  EXPECT_EQ(ComputeStringInt(std::numeric_limits<std::uint64_t>::max()).Body(),
            "18446744073709551615");
  EXPECT_EQ(ComputeStringInt(0).Body(), "0");
  EXPECT_EQ(ComputeStringInt(3.0).Body(), "3");
  EXPECT_EQ(ComputeStringInt(-0.0).Body(), "0");
  // 1e20 is above the uint64 range yet exactly representable as a double, so all 21 digits must
  // come out exactly and not by way of a 64-bit integer.
  EXPECT_EQ(ComputeStringInt(1e20).Body(), "100000000000000000000");
  EXPECT_EQ(ComputeStringInt(std::string("-0012")).Body(), "-12");
}

TEST(ComputeStringIntText, DigitsLengthAndSign) {
  struct Case {
    const char* text;
    std::vector<int> digits;
    // Zero counts as positive even when written "-000", because its sign is dropped.
    bool positive;
  };
  const std::vector<Case> cases = {
      {"-12345", {1, 2, 3, 4, 5}, false},
      {"907", {9, 0, 7}, true},
      {"0", {0}, true},
      {"-000", {0}, true},
      {"-1", {1}, false},
  };
  for (const Case& c : cases) {
    const ComputeStringInt n(c.text);
    // An ASSERT, because the loop below indexes by the expected digit count and would throw
    // out_of_range if the number were shorter.
    ASSERT_EQ(n.Length(), static_cast<std::int64_t>(c.digits.size())) << c.text;
    for (std::size_t i = 0; i < c.digits.size(); ++i) {
      EXPECT_EQ(n[static_cast<std::int64_t>(i)], c.digits[i]) << c.text << " digit " << i;
    }
    EXPECT_EQ(n.IsPositive(), c.positive) << c.text;
    // Length() is one past the last digit, so it is already out of range; -1 does not count back
    // from the end.
    EXPECT_THROW(n[n.Length()], std::out_of_range) << c.text;
    EXPECT_THROW(n[-1], std::out_of_range) << c.text;
  }
}

TEST(ComputeStringIntArithmetic, Operators) {
  // Division truncates toward zero and the remainder takes the dividend's sign, so that quotient *
  // divisor + remainder gives the dividend back: -7 / 2 is -3 and -7 % 2 is -1, since -3 * 2 - 1 =
  // -7.
  decimaltest::expectResults<ComputeStringInt>({
      {"999", '+', "1", "1000"},
      {"-5", '+', "5", "0"},
      {"-5", '+', "-7", "-12"},
      {"5", '+', "-7", "-2"},
      {"1000", '-', "1", "999"},
      {"-5", '-', "0", "-5"},
      {"0", '-', "5", "-5"},
      {"0", '-', "-5", "5"},
      {"-3", '-', "-5", "2"},
      {"12", '*', "-12", "-144"},
      {"-12", '*', "-12", "144"},
      {"0", '*', "-12", "0"},
      {"-7", '/', "2", "-3"},
      {"7", '/', "-2", "-3"},
      {"-7", '/', "-2", "3"},
      {"2", '/', "-1", "-2"},
      {"5", '/', "7", "0"},
      {"-5", '/', "7", "0"},
      {"-7", '%', "2", "-1"},
      {"7", '%', "-2", "1"},
      {"-7", '%', "-2", "-1"},
      {"6", '%', "3", "0"},
      {"0", '%', "3", "0"},
      {"123456789012345678901234567890", '*', "987654321098765432109876543210",
       "121932631137021795226185032733622923332237463801111263526900"},
      {"123456789012345678901234567890", '+', "987654321098765432109876543210",
       "1111111110111111111011111111100"},
      {"123456789012345678901234567890", '-', "987654321098765432109876543210",
       "-864197532086419753208641975320"},
      {"-987654321098765432109876543210", '/', "123456789012345678901234567890", "-8"},
      {"-987654321098765432109876543210", '%', "123456789012345678901234567890",
       "-9000000000900000000090"},
      {"1000000000000000000000000000000", '-', "1", "999999999999999999999999999999"},
  });
}

TEST(ComputeStringIntArithmetic, Comparisons) {
  // The last column is the sign of the comparison. Between negatives the longer or larger
  // magnitude is the smaller number, so -10 orders below -9.
  decimaltest::expectOrders<ComputeStringInt>({
      {"10", "9", 1},
      {"-10", "-9", -1},
      {"-1", "0", -1},
      {"0", "-0", 0},
      {"-000", "0", 0},
      {"123456789012345678901234567891", "123456789012345678901234567890", 1},
      {"-123456789012345678901234567891", "-123456789012345678901234567890", -1},
      {"5", "-123456789012345678901234567890", 1},
      {"77", "77", 0},
  });
}

TEST(ComputeStringIntArithmetic, MixesWithTextsAndPlainNumbers) {
  const ComputeStringInt five("5");
  EXPECT_EQ((five + 3).Body(), "8");
  // A plain number on the left must work as well, which a member operator on ComputeStringInt
  // alone could not provide.
  EXPECT_EQ((3 - five).Body(), "-2");
  EXPECT_EQ((five * "-007").Body(), "-35");
  EXPECT_EQ(("100" / five).Body(), "20");
  EXPECT_EQ((five % std::int64_t{3}).Body(), "2");
  EXPECT_EQ((five + 2.0).Body(), "7");
  EXPECT_TRUE(five == "005");
  EXPECT_TRUE(4 < five);
  EXPECT_TRUE(five <= 5.0);
  EXPECT_EQ(std::string(five), "5");
  EXPECT_EQ(five.ToString(), "5");
}

TEST(ComputeStringIntIdentity, EqualsIsIdentityAndEqualityIsValue) {
  const ComputeStringInt a("5");
  const ComputeStringInt b("5");
  const ComputeStringInt copy = a;
  EXPECT_TRUE(a == b);
  // Equal values built separately are distinct under Equals; only the copy shares identity with a,
  // and so must share its hash code.
  EXPECT_FALSE(a.Equals(b));
  EXPECT_TRUE(a.Equals(copy));
  EXPECT_EQ(a.GetHashCode(), copy.GetHashCode());
}

TEST(ComputeStringIntIdentity, SharedResults) {
  const ComputeStringInt a("-42");
  const ComputeStringInt zero("0");
  const ComputeStringInt one("1");
  const ComputeStringInt& Zero = ComputeStringInt::Zero();

  // Subtracting zero hands back the left operand itself, while adding zero a few lines down makes
  // a new object. Callers can observe the difference through setBody, so both are fixed here.
  EXPECT_TRUE((a - zero).Equals(a));
  EXPECT_FALSE((a - a).Equals(a));
  EXPECT_FALSE((zero - zero).Equals(zero));
  EXPECT_FALSE((zero - zero).Equals(Zero));
  EXPECT_FALSE((a + zero).Equals(a));
  EXPECT_TRUE((a * zero).Equals(Zero));
  EXPECT_TRUE((zero * a).Equals(Zero));
  EXPECT_TRUE((zero / a).Equals(Zero));
  EXPECT_TRUE((ComputeStringInt("3") / ComputeStringInt("5")).Equals(Zero));
  EXPECT_TRUE((ComputeStringInt("-3") / ComputeStringInt("-5")).Equals(Zero));
  // With operands of unlike sign a quotient that truncates to zero is a fresh "0", whereas 3 / 5
  // and -3 / -5 give the shared Zero().
  const ComputeStringInt mixedZero = ComputeStringInt("-3") / ComputeStringInt("5");
  EXPECT_FALSE(mixedZero.Equals(Zero));
  EXPECT_EQ(mixedZero.Body(), "0");
  EXPECT_TRUE((a / one).Equals(a));
  EXPECT_FALSE((a / ComputeStringInt("-1")).Equals(a));
  // 42 is smaller than 100, so the remainder is the dividend itself and is returned as the same
  // object.
  EXPECT_TRUE((a % ComputeStringInt("100")).Equals(a));
  EXPECT_FALSE((a % ComputeStringInt("5")).Equals(a));
  EXPECT_FALSE((zero % a).Equals(zero));

  const ComputeStringInt positive("42");
  EXPECT_TRUE(positive.Absolute().Equals(positive));
  EXPECT_FALSE(a.Absolute().Equals(a));
  EXPECT_EQ(a.Absolute().Body(), "42");
}

TEST(ComputeStringIntIdentity, BodyAssignedThroughASharedResultChangesTheOperand) {
  const ComputeStringInt a("10");
  ComputeStringInt same = a - ComputeStringInt("0");
  // Since a - 0 is a itself, this write changes a although a is declared const, and later sums use
  // the new 11.
  same.setBody("11");
  EXPECT_EQ(a.Body(), "11");
  EXPECT_EQ((a + 1).Body(), "12");
}

TEST(ComputeStringIntIdentity, SharedZeroCannotBeChanged) {
  lhtest::LogCapture log;
  ComputeStringInt zero = ComputeStringInt("7") * 0;
  // The rest of the test means nothing unless the product really is the shared zero, hence the
  // ASSERT.
  ASSERT_TRUE(zero.Equals(ComputeStringInt::Zero()));
  zero.setBody("5");
  EXPECT_EQ(ComputeStringInt::Zero().Body(), "0");
  EXPECT_EQ((ComputeStringInt("9") * 0).Body(), "0");
  // The refused write is not silent: it logs exactly one error and throws nothing.
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
}

TEST(ComputeStringIntBody, AssignedTextIsTrustedAndKept) {
  ComputeStringInt n("1");
  // setBody keeps the text as given, sign included, but the plus is not a digit: Length() is 1 and
  // n[0] is 5. Results computed from it are in normal form, and Trim() brings the body itself to
  // "5".
  n.setBody("+5");
  EXPECT_EQ(n.Body(), "+5");
  EXPECT_EQ(n.Length(), 1);
  EXPECT_EQ(n[0], 5);
  EXPECT_EQ((n * 2).Body(), "10");
  EXPECT_EQ(n.Absolute().Body(), "5");
  n.Trim();
  EXPECT_EQ(n.Body(), "5");

  EXPECT_THROW(n.setBody("5x"), Sqrt::NotANumber);
  // A refused setBody leaves the previous body in place.
  EXPECT_EQ(n.Body(), "5");
}

TEST(ComputeStringIntErrors, TextThatIsNotAnIntegerIsRejectedByName) {
  // The last entry is built with an explicit length of 3 so that the NUL between the digits is
  // part of the text; without the length the string would end at "1".
  const std::vector<std::string> texts = {
      "abc",
      "1.5",
      "5.",
      ".",
      "1e5",
      "--5",
      "+-5",
      "5-",
      "1 2",
      "0x10",
      "- 5",
      "\xD9\xA1",
      std::string("1\0"
                  "2",
                  3),
  };
  for (const std::string& text : texts) {
    decimaltest::expectRefusedByName<ComputeStringInt>(text, "Sqrt.ComputeStringInt");
    EXPECT_THROW(ComputeStringInt("1") + text, Sqrt::NotANumber) << text;
  }
}

TEST(ComputeStringIntErrors, DoublesThatAreNotIntegers) {
  EXPECT_THROW(ComputeStringInt(2.5), Sqrt::NotANumber);
  // The extra parentheses keep this an expression; without them the statement could be parsed as a
  // declaration of quiet_NaN.
  EXPECT_THROW((ComputeStringInt(std::numeric_limits<double>::quiet_NaN())), Sqrt::NotANumber);
  EXPECT_THROW(ComputeStringInt(-std::numeric_limits<double>::infinity()), Sqrt::NotANumber);
}

TEST(ComputeStringIntErrors, LongTextIsShortenedInTheMessage) {
  const std::string text = std::string(500, '7') + "x";
  try {
    ComputeStringInt n(text);
    FAIL() << "accepted";
  } catch (const Sqrt::NotANumber& e) {
    // The exception carries all 501 characters in text(), while what() stays under 200.
    EXPECT_EQ(e.text(), text);
    EXPECT_LT(std::string(e.what()).size(), 200u);
  }
}

TEST(ComputeStringIntErrors, DivisionByZero) {
  // "-000" and the empty text both read as zero, so they must fail as divisors just like "0".
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"5", "0"}, {"0", "0"}, {"-5", "-000"}, {"123456789012345678901234567890", ""}};
  for (const auto& c : cases) {
    const char* a = c.first;  // named copies: clang 14 lambdas cannot capture bindings
    const char* b = c.second;
    decimaltest::expectDivideByZero([&] { return ComputeStringInt(a) / ComputeStringInt(b); },
                                    std::string(a) + " / " + b);
    decimaltest::expectDivideByZero([&] { return ComputeStringInt(a) % b; },
                                    std::string(a) + " % " + b);
  }
}

}  // namespace
