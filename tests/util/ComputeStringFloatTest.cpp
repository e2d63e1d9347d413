/*
 * Checks decimal numbers kept as text: how input is normalised, which properties are derived from
 * it, and exact arithmetic, comparison and conversion. Most cases are tables handed to shared
 * helpers or looped over here. Division is the one operation that cuts digits off, and its number
 * of decimals is a process-wide setting, so tests that change it hold a guard. Copies and some
 * results share one body, which is why identity and equality are tested apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/util/DecimalChecks.h"
#include "util/ComputeStringFloat.h"

namespace {

using Sqrt::ComputeStringFloat;
using Sqrt::ComputeStringInt;

// Division precision is process-wide: every test that changes it puts it back.
class PrecisionGuard {
 public:
  // The old precision is read on construction and written back by the destructor, so it also
  // returns when a failed assertion leaves the test early.
  PrecisionGuard() : saved_(ComputeStringFloat::DividResaultPrecision()) {}
  ~PrecisionGuard() { ComputeStringFloat::setDividResaultPrecision(saved_); }
  // A copy would write the saved precision back a second time, at the end of its own life.
  PrecisionGuard(const PrecisionGuard&) = delete;
  PrecisionGuard& operator=(const PrecisionGuard&) = delete;

 private:
  std::int32_t saved_;
};

// Zeros that carry no value are dropped, as is the sign of a zero. A missing integer digit is not
// filled in: "00.5" becomes "0.5", but "+.50" becomes ".5". Blank text and a lone minus count as
// 0.
TEST(ComputeStringFloatText, NormalForms) {
  decimaltest::expectNormalForms<ComputeStringFloat>({
      {"1.500", "1.5"},    {"2.000", "2"},     {"3.", "3"},          {"007", "7"},   {"000", "0"},
      {"00.5", "0.5"},     {"-007.5", "-7.5"}, {".5", ".5"},         {"-.5", "-.5"}, {"+.50", ".5"},
      {"-.05", "-.05"},    {"-0", "0"},        {"-0.0", "0"},        {"-.0", "0"},   {".000", "0"},
      {" 12.30 ", "12.3"}, {"100", "100"},     {"1200.00", "1200"},  {"-", "0"},     {"", "0"},
      {"0.25", "0.25"},    {"-0.50", "-0.5"},  {"+10.010", "10.01"}, {"\t\n", "0"},
  });
}

TEST(ComputeStringFloatText, DerivedProperties) {
  struct Case {
    const char* text;
    // The position of the point is counted from the first significant digit, so it can be
    // negative: "0.0012" has the digits 12 and the index -2, meaning 0.12 shifted two places to
    // the right of the point. Sign and leading zeros do not count.
    std::int64_t dotIndex;
    const char* digits;
    const char* intPart;
    const char* floatPart;
    // Without a fraction the part reads "0" but its length is 0, so the length cannot be taken
    // from the string's size.
    std::int64_t floatPartLength;
    bool positive;
  };
  const std::vector<Case> cases = {
      {"123.45", 3, "12345", "123", "45", 2, true},
      {"0.0012", -2, "12", "0", "0012", 4, true},
      {"-5.5", 1, "55", "5", "5", 1, false},
      {"100", 3, "100", "100", "0", 0, true},
      {"1.500", 1, "15", "1", "5", 1, true},
      {"3.000", 1, "3", "3", "0", 0, true},
      {"0", 1, "0", "0", "0", 0, true},
      {".5", 0, "5", "0", "5", 1, true},
      {"-0.25", 0, "25", "0", "25", 2, false},
      {"10.05", 2, "1005", "10", "05", 2, true},
      {"-1200", 4, "1200", "1200", "0", 0, false},
  };
  for (const Case& c : cases) {
    const ComputeStringFloat n(c.text);
    EXPECT_EQ(n.DotIndex(), c.dotIndex) << c.text;
    EXPECT_EQ(n.BodyNoDotNoSignal(), c.digits) << c.text;
    EXPECT_EQ(n.IntPart(), c.intPart) << c.text;
    EXPECT_EQ(n.FloatPart(), c.floatPart) << c.text;
    EXPECT_EQ(n.IntPartLength(), static_cast<std::int64_t>(std::string(c.intPart).size()))
        << c.text;
    EXPECT_EQ(n.FloatPartLength(), c.floatPartLength) << c.text;
    EXPECT_EQ(n.IsPositive(), c.positive) << c.text;
  }
}

TEST(ComputeStringFloatText, MadeFromValues) {
  EXPECT_EQ(ComputeStringFloat().Body(), "0");
  // The cast picks the text constructor; a null pointer is read as zero.
  EXPECT_EQ(ComputeStringFloat(static_cast<const char*>(nullptr)).Body(), "0");
  EXPECT_EQ(ComputeStringFloat(std::int64_t{-12}).Body(), "-12");
  // A double is taken by its short decimal text, not by its exact binary value, which would have
  // many more digits.
  EXPECT_EQ(ComputeStringFloat(0.1).Body(), "0.1");
  EXPECT_EQ(ComputeStringFloat(-2.5).Body(), "-2.5");
  // Small and large doubles are written out in plain digits, because exponent notation is not
  // accepted as text.
  EXPECT_EQ(ComputeStringFloat(1e-7).Body(), "0.0000001");
  EXPECT_EQ(ComputeStringFloat(1e21).Body(), "1000000000000000000000");
  EXPECT_EQ(ComputeStringFloat(-0.0).Body(), "0");
  EXPECT_EQ(ComputeStringFloat(ComputeStringInt("-77")).Body(), "-77");
  // The minus sign is not counted, so two digits put the point at 2.
  EXPECT_EQ(ComputeStringInt("-77").ToComputeStringFloat().DotIndex(), 2);
}

TEST(ComputeStringFloatArithmetic, Operators) {
  // Fifty digits match the default number of decimals in a division. The rest is cut off, not
  // rounded, so 2 / 3 ends in 6. That is also why a 1 in the fiftieth place divided by 3 gives 0,
  // while a 3 there gives 1. Calculated results have a leading zero: ".5" + ".25" is "0.75".
  const std::string third(50, '3');
  decimaltest::expectResults<ComputeStringFloat>({
      {"3", '+', "4", "7"},
      {"3", '+', "0.5", "3.5"},
      {"1.25", '+', "2.5", "3.75"},
      {"1.25", '+', "1.75", "3"},
      {".5", '+', ".25", "0.75"},
      {"-0.001", '+', "0.001", "0"},
      {"0.5", '-', "0.75", "-0.25"},
      {"-1", '-', "0.0001", "-1.0001"},
      {"1.5", '*', "2", "3"},
      {"0.1", '*', "0.1", "0.01"},
      {"-1.5", '*', "2", "-3"},
      {"-0.001", '*', "-1000", "1"},
      {"0", '*', "-0.5", "0"},
      {"1", '/', "8", "0.125"},
      {"1", '/', "3", "0." + third},
      {"2", '/', "3", "0." + std::string(50, '6')},
      {"-1", '/', "3", "-0." + third},
      {"1", '/', "-8", "-0.125"},
      {"-7", '/', "2", "-3.5"},
      {"0.0003", '/', "0.1", "0.003"},
      {"10", '/', "0.25", "40"},
      {"0", '/', "7", "0"},
      {"123456789012345678901234567890.5", '*', "2", "246913578024691357802469135781"},
      {"0.00000000000000000000000000000000000000000000000001", '/', "3", "0"},
      {"0.00000000000000000000000000000000000000000000000003", '/', "3",
       "0.00000000000000000000000000000000000000000000000001"},
  });
}

TEST(ComputeStringFloatArithmetic, PrecisionIsProcessWideAndTruncates) {
  PrecisionGuard guard;
  EXPECT_EQ(ComputeStringFloat::DividResaultPrecision(), 50);
  ComputeStringFloat::setDividResaultPrecision(3);
  EXPECT_EQ((ComputeStringFloat("1") / 3).Body(), "0.333");
  EXPECT_EQ((ComputeStringFloat("2") / 3).Body(), "0.666");
  EXPECT_EQ((ComputeStringFloat("-2") / 3).Body(), "-0.666");
  // Precision counts decimals, not significant digits: the long integer part is kept whole and
  // three places follow the point.
  EXPECT_EQ((ComputeStringFloat("1111111111111222.2222") / 3).Body(), "370370370370407.407");
  ComputeStringFloat::setDividResaultPrecision(0);
  // With no decimals, 3.5 becomes 3 and -3.5 becomes -3, so the cut goes toward zero and not down.
  EXPECT_EQ((ComputeStringFloat("7") / 2).Body(), "3");
  EXPECT_EQ((ComputeStringFloat("-7") / 2).Body(), "-3");
  EXPECT_EQ((ComputeStringFloat("1") / 3).Body(), "0");
  EXPECT_EQ((ComputeStringFloat("7.9") / "0.5").Body(), "15");
}

TEST(ComputeStringFloatArithmetic, PrecisionOutsideItsRangeIsClampedAndLogged) {
  PrecisionGuard guard;
  lhtest::LogCapture log;
  ComputeStringFloat::setDividResaultPrecision(-5);
  // The setter keeps the value as given. The limit applies when dividing, where -5 acts like 0
  // decimals, and one warning has been logged by then.
  EXPECT_EQ(ComputeStringFloat::DividResaultPrecision(), -5);
  EXPECT_EQ((ComputeStringFloat("7") / 2).Body(), "3");
  EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 1u);

  ComputeStringFloat::setDividResaultPrecision(std::numeric_limits<std::int32_t>::max());
  // One third has no last digit, so the length of its fraction shows the precision that was really
  // used.
  const ComputeStringFloat third = ComputeStringFloat("1") / 3;
  EXPECT_EQ(third.FloatPartLength(), ComputeStringFloat::kMaxPrecision);
  EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 2u);
}

// The third value is the expected order: 1, 0 or -1. Numbers are compared by value, so "1.5"
// equals "1.50" and ".5" equals "0.5", and no digits are lost on long numbers as they would be
// with doubles.
TEST(ComputeStringFloatArithmetic, Comparisons) {
  decimaltest::expectOrders<ComputeStringFloat>({
      {"2.1", "1.9", 1},
      {"1.9", "2.1", -1},
      {"1.5", "1.50", 0},
      {"-1.5", "-1.25", -1},
      {"0", "-0.5", 1},
      {"2", "2", 0},
      {"1", "2", -1},
      {".5", "0.5", 0},
      {"-0.001", "0", -1},
      {"10", "9.999", 1},
      {"0.0012", "0.012", -1},
      {"-100.5", "-100.49", -1},
      {"123456789012345678901234567890.000001", "123456789012345678901234567890", 1},
  });
}

TEST(ComputeStringFloatArithmetic, MixesWithIntegersTextsAndDoubles) {
  const ComputeStringFloat half("0.5");
  EXPECT_EQ((half + ComputeStringInt("2")).Body(), "2.5");
  EXPECT_EQ((ComputeStringInt("2") - half).Body(), "1.5");
  EXPECT_EQ((half * 3).Body(), "1.5");
  EXPECT_EQ(("1.5" / half).Body(), "3");
  // The double 0.1 is first turned into the text "0.1", so the sum is exactly 0.3, without the
  // error that adding two doubles would bring.
  EXPECT_EQ((ComputeStringFloat("0.2") + 0.1).Body(), "0.3");
  EXPECT_TRUE(half == 0.5);
  EXPECT_TRUE(half < "0.51");
  EXPECT_TRUE(1 > half);
  EXPECT_EQ(std::string(half), "0.5");
}

// The fraction is dropped whatever its size: 123.999 gives 123, and -0.5 gives 0 without a sign.
TEST(ComputeStringFloatConversion, ToIntegerTruncatesTowardZero) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"-2.7", "-2"},     {"2.7", "2"}, {"-0.5", "0"},
      {"123.999", "123"}, {".5", "0"},  {"-1200", "-1200"}};
  for (const auto& [text, integer] : cases) {
    EXPECT_EQ(ComputeStringFloat(text).ToComputeStringInt().Body(), integer) << text;
  }
  // The factor is converted first: 2.3 becomes 2, and 2 * 2 is 4.
  EXPECT_EQ((ComputeStringInt(2) * ComputeStringFloat("2.3").ToComputeStringInt()).Body(), "4");
}

// Equals asks whether two numbers share one body, while == compares values. Adding or subtracting
// a zero hands back the other operand's body; multiplying or dividing by 1 builds a new one. The
// sharing matters because assigning a new text to one number changes those that share with it.
TEST(ComputeStringFloatIdentity, SharedResults) {
  const ComputeStringFloat a("-4.25");
  const ComputeStringFloat zero("0.0");
  EXPECT_TRUE((a + zero).Equals(a));
  EXPECT_TRUE((zero + a).Equals(a));
  EXPECT_TRUE((a - zero).Equals(a));
  EXPECT_FALSE((zero - a).Equals(a));
  EXPECT_FALSE((a * 1).Equals(a));
  EXPECT_FALSE((a / 1).Equals(a));
  EXPECT_FALSE(ComputeStringFloat("5").Equals(ComputeStringFloat("5")));
  EXPECT_TRUE(ComputeStringFloat("5") == ComputeStringFloat("5"));

  const ComputeStringFloat positive("4.25");
  // A positive number is its own absolute value and shares its body; a negative one needs a new
  // body.
  EXPECT_TRUE(positive.Absolute().Equals(positive));
  EXPECT_FALSE(a.Absolute().Equals(a));
  EXPECT_EQ(a.Absolute().Body(), "4.25");

  // Negation goes through the text, so a leading point survives it.
  EXPECT_EQ((zero - ComputeStringFloat(".5")).Body(), "-.5");
  EXPECT_EQ((zero - ComputeStringFloat("-.5")).Body(), ".5");
  EXPECT_EQ((zero + ComputeStringFloat("-.5")).Body(), "-.5");
  // With no zero operand the subtraction is really calculated, and the result gets its leading
  // zero.
  EXPECT_EQ((ComputeStringFloat("1") - ComputeStringFloat(".5")).Body(), "0.5");
}

TEST(ComputeStringFloatBody, AssignedTextDrivesTheDerivedProperties) {
  ComputeStringFloat n("1");
  // Adding zero returns the same body, so `alias` follows the text assigned to `n` below.
  const ComputeStringFloat alias = n + 0;
  ASSERT_TRUE(alias.Equals(n));
  EXPECT_EQ(n.DotIndex(), 1);
  n.setBody("-22.0625");
  EXPECT_EQ(alias.Body(), "-22.0625");
  // The derived values are worked out anew from the assigned text; the index of 1 read before the
  // assignment must not linger.
  EXPECT_EQ(alias.DotIndex(), 2);
  EXPECT_EQ(alias.IntPart(), "22");
  EXPECT_EQ(alias.FloatPart(), "0625");
  EXPECT_FALSE(alias.IsPositive());
  // 22.0625 * 16 is exactly 353, so the fraction disappears from the text.
  EXPECT_EQ((alias * 16).Body(), "-353");

  // The text is checked before it is stored: after the exception the old number is still there.
  EXPECT_THROW(n.setBody("1.2.3"), Sqrt::NotANumber);
  EXPECT_EQ(n.Body(), "-22.0625");
}

TEST(ComputeStringFloatErrors, TextThatIsNotANumberIsRejectedByName) {
  const std::vector<std::string> texts = {"1..2", "1.2.3", "1e5",  "1E-3", "abc",
                                          ".",    "-.",    "1,5",  "NaN",  "0x1p3",
                                          "--1",  "1.5-",  "1 .5", ". 5",  "\xE2\x88\x9E"};
  for (const std::string& text : texts) {
    decimaltest::expectRefusedByName<ComputeStringFloat>(text, "Sqrt.ComputeStringFloat");
    // Text on the left of an operator is parsed by the same rules, so it is refused in the same
    // way.
    EXPECT_THROW(text * ComputeStringFloat("2"), Sqrt::NotANumber) << text;
  }
  // Infinity and NaN have no decimal digits, so these doubles are refused too.
  EXPECT_THROW((ComputeStringFloat(std::numeric_limits<double>::infinity())), Sqrt::NotANumber);
  EXPECT_THROW((ComputeStringFloat(std::numeric_limits<double>::quiet_NaN())), Sqrt::NotANumber);
}

TEST(ComputeStringFloatErrors, DivisionByZero) {
  // The different spellings of zero, including empty text, must all be recognised as a zero
  // divisor. A dividend of 0 makes no exception.
  for (const char* divisor : {"0", "0.0", "-.000", ""}) {
    for (const char* dividend : {"1", "0", "-2.5"}) {
      decimaltest::expectDivideByZero([&] { return ComputeStringFloat(dividend) / divisor; },
                                      std::string(dividend) + " / " + divisor);
    }
  }
}

}  // namespace
