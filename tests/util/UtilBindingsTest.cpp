/*
 * Checks the script side of the random generator and of the 32-bit XOR. Each test runs snippets in
 * its own runtime and compares the returned text with what the host class or a fixed table gives.
 * Arguments get special attention: 64-bit seeds must arrive unchanged, while values a function
 * cannot take must raise a script error instead of being wrapped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "script/Runtime.h"
#include "util/Random.h"
#include "util/UtilBindings.h"

namespace {

// GoogleTest builds a new fixture for each test, so script globals such as r do not carry over
// from one test to the next.
class UtilBindings : public ::testing::Test {
 protected:
  void SetUp() override { publishUtil(rt); }
  // Runs a snippet and returns its result as text, or "<nil>" when there is none. A script error
  // fails the test but does not stop it; tests that expect an error call rt.doString themselves or
  // use pcall in the script.
  std::string eval(const std::string& code) {
    auto r = rt.doString(code, "=test");
    EXPECT_TRUE(r.ok) << r.error << "\n" << code;
    return r.text().value_or("<nil>");
  }
  script::Runtime rt;
};

// 17 significant digits tell any two different doubles apart, so equal text means equal values.
// 0.1, for example, prints as 0.10000000000000001.
std::string g(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// What the script below computes, computed by the host class.
std::string hostSequence(Core::Util::Random r) {
  std::string out;
  // The space after each value, the last included, matches the ' ' the script appends to its
  // joined list.
  auto add = [&out](const std::string& v) { out += v + " "; };
  add(std::to_string(r.nextInt()));
  add(std::to_string(r.nextInt(100)));
  add(std::to_string(r.nextInt(16)));
  add(std::to_string(r.nextLong()));
  add(r.nextBoolean() ? "true" : "false");
  add(g(r.nextFloat()));
  add(g(r.nextDouble()));
  add(std::to_string(r.next(7)));
  return out;
}

// Expects a global r set by the code placed in front of it. Floats are formatted with %.17g as on
// the host side, while integers and booleans go through tostring.
constexpr const char* kScriptSequence = R"(
  local out = {}
  local function add(v) out[#out + 1] = type(v) == 'number' and math.type(v) == 'float'
                                        and string.format('%.17g', v) or tostring(v) end
  add(r:nextInt()) add(r:nextInt(100)) add(r:nextInt(16)) add(r:nextLong())
  add(r:nextBoolean()) add(r:nextFloat()) add(r:nextDouble()) add(r:next(7))
  return table.concat(out, ' ') .. ' '
)";

TEST_F(UtilBindings, ScriptGeneratorsFollowTheHostSequenceBitForBit) {
  // Seeds beyond 32 bits and negative ones must reach the generator whole.
  const std::int64_t seeds[] = {0, 42, -7, (std::int64_t{1} << 40) + 3, INT64_MIN};
  for (std::int64_t seed : seeds) {
    const std::string s = std::to_string(seed);
    // Lua reads -9223372036854775808 as a minus applied to 9223372036854775808, which does not fit
    // an integer and becomes a float, so the smallest seed is spelled by name.
    const std::string lit = seed == INT64_MIN ? "math.mininteger" : s;
    EXPECT_EQ(eval("r = Core.Util.Random(" + lit + ")" + kScriptSequence),
              hostSequence(Core::Util::Random(seed)))
        << "seed " << s;
    EXPECT_EQ(eval("r = Core.Util.Random.new() r:setSeed(" + lit + ")" + kScriptSequence),
              hostSequence(Core::Util::Random(seed)))
        << "setSeed " << s;
  }
  // The unseeded generator starts from state 0, whose first nextInt() is 0.
  EXPECT_EQ(eval("r = Core.Util.Random()" + std::string(kScriptSequence)),
            hostSequence(Core::Util::Random()));
  EXPECT_EQ(eval("return Core.Util.Random():nextInt()"), "0");
}

TEST_F(UtilBindings, NextIntBounds) {
  EXPECT_EQ(eval("return Core.Util.Random(5):nextInt(0)"), "0");
  EXPECT_EQ(eval("local r = Core.Util.Random(5) for i = 1, 200 do local v = r:nextInt(1) "
                 "if v ~= 0 then return v end end return 'ok'"),
            "ok");
  // A negative bound is refused rather than left to a rejection loop that may never end.
  for (const char* n : {"-1", "-1073741824", "-2147483648"}) {
    auto r = rt.doString(std::string("return Core.Util.Random(5):nextInt(") + n + ")", "=test");
    EXPECT_FALSE(r.ok) << n;
    EXPECT_NE(r.error.find("nextInt: n must not be negative"), std::string::npos) << r.error;
  }
}

// next accepts the counts whose answer means something (1..32, 48); any other is a script
// error naming the count, and the generator is left where it was.
TEST_F(UtilBindings, NextRefusesBitCountsOutsideItsRange) {
  struct Case {
    const char* bits;
    const char* message;
  };
  // The last two counts do not fit 32 bits, so they fail at argument conversion and never reach
  // the range check that names the count.
  const Case cases[] = {
      {"-2147483648", "next: bits must be 1..32 or 48, got -2147483648"},
      {"-2147483601", "next: bits must be 1..32 or 48, got -2147483601"},
      {"2147483647", "next: bits must be 1..32 or 48, got 2147483647"},
      {"0", "next: bits must be 1..32 or 48, got 0"},
      {"33", "next: bits must be 1..32 or 48, got 33"},
      {"64", "next: bits must be 1..32 or 48, got 64"},
      {"2147483648", "integer out of range"},
      {"math.mininteger", "integer out of range"},
  };
  for (const auto& c : cases) {
    // pcall keeps the error inside the script, so the same generator can be used afterwards. The
    // answer has three parts joined by "|": whether the call succeeded, the error text, and
    // whether the next draw equals that of a fresh Random(9).
    const std::string code =
        std::string("local r = Core.Util.Random(9) local ok, e = pcall(r.next, r, ") + c.bits +
        ") return tostring(ok) .. '|' .. tostring(e) .. '|' .. " +
        "tostring(r:next(32) == Core.Util.Random(9):next(32))";
    const std::string out = eval(code);
    EXPECT_EQ(out.rfind("false|", 0), 0u) << c.bits << ": " << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.bits << ": " << out;
    EXPECT_TRUE(out.ends_with("|true"))
        << c.bits << ": the refused call stepped the state: " << out;
  }
  // Even a 48-bit draw must come back as a Lua integer, not as a float.
  for (const char* bits : {"1", "32", "48"})
    EXPECT_EQ(eval(std::string("return math.type(Core.Util.Random(9):next(") + bits + "))"),
              "integer")
        << bits;
}

TEST_F(UtilBindings, BitWaperXorIsA32BitXor) {
  struct Case {
    const char* a;
    const char* b;
    const char* expected;
  };
  // Operands and results are signed. 2147483647 is 0x7FFFFFFF and 252645135 is 0x0F0F0F0F, so
  // their XOR is 0x70F0F0F0, or 1894838512.
  const Case cases[] = {
      {"5", "3", "6"},
      {"-1", "0", "-1"},
      {"-2147483648", "-1", "2147483647"},
      {"2147483647", "252645135", "1894838512"},
      {"-123456789", "-123456789", "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(eval(std::string("return BitWaper.xor(") + c.a + ", " + c.b + ")"), c.expected)
        << c.a << " ^ " << c.b;
}

// Integers outside a parameter's 32-bit range are argument errors, never wrapped into range.
TEST_F(UtilBindings, OutOfRangeIntegersAreRefused) {
  // Wrapping would turn 2^32 + 6 into a plausible bound of 6, and -2^31 - 1 into 2147483647,
  // hiding the mistake from the script.
  for (const char* code : {"return Core.Util.Random(5):nextInt(2^32 + 6)",
                           "return BitWaper.xor(2^40, 1)", "return BitWaper.xor(1, -2^31 - 1)"}) {
    auto r = rt.doString(code, "=test");
    EXPECT_FALSE(r.ok) << code;
    EXPECT_NE(r.error.find("integer out of range"), std::string::npos) << code << ": " << r.error;
  }
}

}  // namespace
