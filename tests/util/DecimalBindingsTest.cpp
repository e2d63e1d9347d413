/*
 * Drives the decimal classes from script code, the way scripts use them, and compares results as
 * text. Each test gets a new script runtime with the classes published and short names set up,
 * then feeds tables of snippets to two helpers, one for expected results and one for expected
 * errors. The division precision is a static setting on the C++ side, so it outlives a runtime and
 * is reset around each test. Arithmetic, comparison, object identity, properties, failures and
 * shared objects are each covered in turn.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/Runtime.h"
#include "tests/support/LogCapture.h"
#include "util/ComputeStringFloat.h"
#include "util/DecimalBindings.h"

namespace {

// Scripts compute with the two decimal classes through their published surface.
class DecimalBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sqrt::ComputeStringFloat::setDividResaultPrecision(50);
    publishDecimal(rt);
    // Int, Float and cls are globals, so they stay visible to each later doString on this runtime.
    // cls reads the metatable's __name, which tells the two classes apart when their text is the
    // same.
    ASSERT_TRUE(
        rt.doString("Int = Sqrt.ComputeStringInt Float = Sqrt.ComputeStringFloat "
                    "function cls(x) return getmetatable(x).__name end",
                    "=setup"));
  }
  void TearDown() override { Sqrt::ComputeStringFloat::setDividResaultPrecision(50); }

  struct Case {
    std::string code;
    std::string expected;
  };
  // Each case's first result as text.
  void expectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      auto r = rt.doString(c.code, "=test");
      EXPECT_TRUE(r.ok) << c.code << ": " << r.error;
      // A missing result becomes "<nil>", so the comparison fails with a readable value instead of
      // reading an empty optional.
      EXPECT_EQ(r.text().value_or("<nil>"), c.expected) << c.code;
    }
  }
  // Each case fails as a script error whose message holds `expected`.
  void expectErrors(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      lhtest::LogCapture log;
      auto r = rt.doString(c.code, "=test");
      EXPECT_FALSE(r.ok) << c.code;
      EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.code << ": " << r.error;
    }
  }

  script::Runtime rt;
};

// Either operand may be a plain number or a numeric string as long as the other is a decimal.
// Division truncates toward zero and the remainder takes the sign of the dividend: -7 / 2 is -3
// and -7 % 2 is -1, while 7 % -2 is 1. This differs from Lua's own integer operators, which round
// down and would give -4, 1 and -1. A float operand is accepted when its value is whole, such as
// 2.0 or 1e20.
TEST_F(DecimalBindingsTest, IntegerOperatorsTakeEveryMixOfOperands) {
  expectAll({
      {"return tostring(Int('999') + Int('1'))", "1000"},
      {"return tostring(Int('1000') - 1)", "999"},
      {"return tostring(5 - Int('7'))", "-2"},
      {"return tostring(Int('12') * -12)", "-144"},
      {"return tostring(Int('-7') / 2)", "-3"},
      {"return tostring(Int('-7') % 2)", "-1"},
      {"return tostring(7 % Int('-2'))", "1"},
      {"return tostring(Int('-5') - Int('0'))", "-5"},
      {"return tostring(Int('0') - 5)", "-5"},
      {"return tostring(Int('40') + '2')", "42"},
      {"return tostring('100' / Int('7'))", "14"},
      {"return tostring(Int('3') * 2.0)", "6"},
      {"return tostring(1e20 + Int('1'))", "100000000000000000001"},
      // Past 64 bits, where script integers wrap.
      {"return tostring(Int('18446744073709551615') + 1)", "18446744073709551616"},
      {"return tostring(Int(math.maxinteger) * Int(math.maxinteger))",
       "85070591730234615847396907784232501249"},
      {"return cls(Int('3') + 4)", "Sqrt.ComputeStringInt"},
      {"return tostring(Int('+007'))", "7"},
      {"return Int(' 12 ').Body", "12"},
  });
}

// Some operations hand back the operand itself when nothing changes: Absolute on a positive value
// and subtracting 0 both return the same object, while Absolute on -5 has to make a new one. Lua
// consults __eq only when both operands are tables or both are userdata, so == is tried between
// decimals, while < and >= also meet plain numbers and strings.
TEST_F(DecimalBindingsTest, ComparisonsAndIdentity) {
  expectAll({
      {"return tostring(Int('5') < 7)", "true"},
      {"return tostring(7 > Int('5'))", "true"},
      {"return tostring(Int('-5') >= '-4')", "false"},
      {"return tostring(Int('2') <= Int('2'))", "true"},
      {"return tostring(Int('5') ~= Int('6'))", "true"},
      {"return tostring(Float('2.1') > Float('1.9'))", "true"},
      {"return tostring(Float('1.9') > 2.1)", "false"},
      {"return tostring(Float('1.5') == Float('1.50'))", "true"},
      {"return tostring(Float('-1.5') < '-1.25')", "true"},
      {"return tostring(Float('0') > -0.5)", "true"},
      {"return tostring(Float('2') >= 2 and Float('2') <= 2)", "true"},
      {"return tostring(Float('1') >= 2)", "false"},
      // Across the classes: same value, not the same object.
      {"return tostring(Int('5') == Float('5.0'))", "true"},
      {"return tostring(Float('4.5') < Int('5'))", "true"},
      // Value equality is ==; Equals is identity.
      {"local a, b = Int('5'), Int('5') return tostring(a == b) .. ' ' .. tostring(a:Equals(b))",
       "true false"},
      {"local a = Int('5') return tostring(a:Equals(a:Absolute()))", "true"},
      {"local a = Int('-5') return tostring(a:Equals(a:Absolute())) .. ' ' .. "
       "tostring(a:Absolute())",
       "false 5"},
      {"local a = Int('5') return tostring(a:Equals(a - 0))", "true"},
      {"return tostring((Int('0') * 7):Equals(Int.Zero))", "true"},
      {"local a = Float('5') return tostring(a:Equals(Float('5')))", "false"},
      {"local a = Int('5') return tostring(a:GetHashCode() == a:Absolute():GetHashCode())", "true"},
      {"return tostring(Int('5'):Equals(5))", "false"},
  });
}

// Results are in normal form, without trailing zeros or a bare point: 1.5 * 2 gives "3", not
// "3.0". A quotient that does not end is cut at the precision of 50 from SetUp, so 2 / 3 ends in 6
// and is not rounded up to 7.
TEST_F(DecimalBindingsTest, FractionOperatorsAndMixingWithIntegers) {
  expectAll({
      {"return tostring(Float('3') + 4)", "7"},
      {"return tostring(Float('3') + '0.5')", "3.5"},
      {"return tostring(Float('1.25') + Float('2.5'))", "3.75"},
      {"return tostring(0.5 - Float('0.75'))", "-0.25"},
      {"return tostring(Float('1.5') * 2)", "3"},
      {"return tostring(Float('0.1') * 0.1)", "0.01"},
      {"return tostring(Float('-1.5') * 2)", "-3"},
      {"return tostring(1 / Float('8'))", "0.125"},
      {"return tostring(Float('1') / 3)", "0." + std::string(50, '3')},
      {"return tostring(Float('2') / 3)", "0." + std::string(50, '6')},
      // An integer meeting a fraction computes as a fraction, whichever side it is on.
      {"return tostring(Int('3') + Float('0.5')) .. ' ' .. cls(Int('3') + Float('0.5'))",
       "3.5 Sqrt.ComputeStringFloat"},
      {"return tostring(Float('0.5') * Int('3'))", "1.5"},
      {"return tostring(Int('7') / Float('2'))", "3.5"},
      {"return tostring(Int('7') % Float('2'))", "1"},
  });
}

// Length and indexing leave out the sign: -345 has length 3 and n[0] is 3. For a fraction the
// point counts as a position, so in 12.5 index 3 is the 5 and -0.5 has length 3. DotIndex is 3 for
// 123.45, with three digits before the point, and -2 for 0.0012, with two zeros after it. Called
// on the class, Trim returns the normal form of a text; called on an object without an argument,
// it normalises that object's Body.
TEST_F(DecimalBindingsTest, PropertiesConversionsAndTrim) {
  expectAll({
      {"local n = Int('-000') return n.Body .. ' ' .. tostring(n.IsPositive)", "0 true"},
      {"local n = Int('-345') return n.Length .. ' ' .. n[0] .. n[1] .. n[2]", "3 345"},
      {"return tostring(Int('-345').IsPositive)", "false"},
      {"local n = Int('5') n.Body = '42' return tostring(n + 1)", "43"},
      {"return cls(Int('12'):ToComputeStringFloat()) .. ' ' .. "
       "Int('12'):ToComputeStringFloat().Body",
       "Sqrt.ComputeStringFloat 12"},
      {"return Int.Trim('  -0042 ') .. ' ' .. Int('1'):Trim('+09')", "-42 9"},
      {"local n = Int('1') n.Body = '0012' n:Trim() return n.Body", "12"},
      {"return Int('7'):ToString()", "7"},
      {"local f = Float('1.500') return f.Body .. ' ' .. f.IntPart .. ' ' .. f.FloatPart .. ' ' .. "
       "f.FloatPartLength",
       "1.5 1 5 1"},
      {"local f = Float('3.000') return f.Body .. ' ' .. f.FloatPart .. ' ' .. f.FloatPartLength",
       "3 0 0"},
      {"local f = Float('0.0012') return f.IntPart .. ' ' .. f.FloatPart .. ' ' .. f.DotIndex",
       "0 0012 -2"},
      {"local f = Float('123.45') return f.DotIndex .. ' ' .. f.BodyNoDotNoSignal .. ' ' .. "
       "f.IntPartLength",
       "3 12345 3"},
      {"local i = Float('-2.7'):ToComputeStringInt() return cls(i) .. ' ' .. tostring(i)",
       "Sqrt.ComputeStringInt -2"},
      {"return Float.Trim('007.500') .. ' ' .. Float('1'):Trim('-00.50')", "7.5 -0.5"},
      {"return tostring(Float('-0.5'):Absolute())", "0.5"},
      {"return tostring(Float('-0.5').IsPositive) .. ' ' .. Float('-0.5').Length", "false 3"},
      {"return Float('12.5')[0] .. Float('12.5')[1] .. Float('12.5')[3]", "125"},
      {"return tostring(Float('2.5'))", "2.5"},
  });
}

// The cases build on each other: the second sets 3 digits and the third relies on it. Digits past
// the precision are dropped, so 370370370370407.4074 becomes 370370370370407.407, and with
// precision 0 the 3.5 from 7 / 2 becomes 3. The C++ getter then sees the script's 0, and the
// script sees the 5 set from C++.
TEST_F(DecimalBindingsTest, DivisionPrecisionIsProcessWide) {
  expectAll({
      {"return Float.DividResaultPrecision", "50"},
      {"Float.DividResaultPrecision = 3 return tostring(Float('1') / 3)", "0.333"},
      {"return tostring(Float('1111111111111222.2222') / 3)", "370370370370407.407"},
      {"Float.DividResaultPrecision = 0 return tostring(Float('7') / 2)", "3"},
  });
  EXPECT_EQ(Sqrt::ComputeStringFloat::DividResaultPrecision(), 0);
  Sqrt::ComputeStringFloat::setDividResaultPrecision(5);
  expectAll(
      {{"return Float.DividResaultPrecision .. ' ' .. tostring(Float('2') / 3)", "5 0.66666"}});
  // A value past 32 bits is refused, not wrapped (math.maxinteger once read back as -1).
  expectErrors({{"Float.DividResaultPrecision = math.maxinteger", "integer out of range"}});
  // The refused assignment must leave the earlier value in place.
  EXPECT_EQ(Sqrt::ComputeStringFloat::DividResaultPrecision(), 5);
}

// Zero is caught however it is written, including '0.0' and a zero Float under an Int. Bad
// operands are named in the message. The remainder is for whole numbers only: Int('7') %
// Float('2') works elsewhere in these tests, but a divisor of 2.5 is refused. Indexing '345' stops
// at 2, the last of its three digits, and digits cannot be assigned through an index.
TEST_F(DecimalBindingsTest, FailuresBecomeScriptErrors) {
  expectErrors({
      {"return Int('1') / 0", "除零错误！"},
      {"return 10 % Int('0')", "除零错误！"},
      {"return Float('1') / '0.0'", "除零错误！"},
      {"return Int('7') / Float('0')", "除零错误！"},
      {"return Int('12a')", "12a"},
      {"return Int('1') + 'abc'", "abc"},
      {"return Float('1') * '1.2.3'", "1.2.3"},
      {"return Int('1') + true", "true"},
      {"return Int('1') + {}", "not a number"},
      {"return Int(2.5)", "2.5"},
      {"return Int('7') % Float('2.5')", "2.5"},
      {"return Int('345')[3]", "outside 0..2"},
      {"local n = Int('1') n[0] = 2", "cannot be indexed"},
  });
  // A script can catch them like any error of its own.
  expectAll(
      {{"local ok, e = pcall(function() return Int('1') / Int('0') end) "
        "return tostring(ok) .. ' ' .. tostring(e):match('除零错误！')",
        "false 除零错误！"}});
}

// Objects returned by an operation may be shared, so changing Body can reach further than the
// variable at hand.
TEST_F(DecimalBindingsTest, SharedResultsStayShared) {
  lhtest::LogCapture log;
  // Every zero product is the one shared zero, which refuses a new Body.
  expectAll({{"local z = Int('0') * Int('9') z.Body = '5' return Int.Zero.Body .. z.Body", "00"}});
  // The refusal is a log line, not a script error: the case above has to finish normally, and both
  // reads still give "0".
  EXPECT_TRUE(log.contains("Zero"));
  // A result that is an operand itself: assigning Body is seen through both.
  expectAll({{"local a = Int('8') local b = a / 1 b.Body = '9' return a.Body", "9"}});
}

}  // namespace
