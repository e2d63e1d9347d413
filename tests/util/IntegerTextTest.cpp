/*
 * Checks how decimal text is read into signed and unsigned integers of 32 and 64 bits. Each row of
 * one table is read as all four types, since the same text can fit one and overflow another. Both
 * entry points are compared: parse, which reports a fault and fills a variable, and read, which
 * returns an optional.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "util/IntegerText.h"

namespace {

using Core::Util::IntegerText;
using Fault = IntegerText::Fault;

// One text read as each type: the value, or the fault, per type.
struct Case {
  // A std::string rather than a C string, so that a row can hold an embedded NUL.
  std::string text;
  // Expected values are kept in the widest type of each signedness, so INT64_MIN and UINT64_MAX
  // both fit.
  std::optional<std::int64_t> int32;  // nullopt: the fault below
  std::optional<std::int64_t> int64;
  std::optional<std::uint64_t> uint32;
  std::optional<std::uint64_t> uint64;
  // One fault is enough per row: a malformed text is malformed for each type, and a well-formed
  // one can only fail by range.
  Fault fault;  // for the types without a value
};

// T is the type being read, and V is the wider type the table stores, deduced from `want`.
template <typename T, typename V>
void expectRead(const std::string& text, const std::optional<V>& want, Fault fault,
                const char* type) {
  SCOPED_TRACE(std::string(type) + " \"" + text + "\"");
  // No row expects 42, so this start value shows both a missing write on success and an unwanted
  // write on refusal.
  T value = 42;
  const Fault got = IntegerText::parse(text, value);
  if (want) {
    EXPECT_EQ(got, Fault::None);
    EXPECT_EQ(value, static_cast<T>(*want));
    EXPECT_EQ(IntegerText::read<T>(text), static_cast<T>(*want));
  } else {
    EXPECT_EQ(got, fault);
    EXPECT_EQ(value, 42) << "a refused text leaves the value alone";
    EXPECT_EQ(IntegerText::read<T>(text), std::nullopt);
  }
}

// Rows sit on both sides of each type's limits. 4294967295 is out of range for int32 but fits the
// other three; one more drops uint32 as well. A negative number is a range fault for the unsigned
// types, yet "-0" reads as 0. Surrounding whitespace, a plus sign and leading zeros are accepted,
// while a space after the sign or between digits is not.
TEST(IntegerText, ReadsDecimalTextIntoEachWidthOrSaysWhyNot) {
  // A hundred nines overflow all four types. With an "x" added the fault must be Format, so
  // overflow may not end the scan before the rest of the text is checked.
  const std::string nines(100, '9');
  const Case cases[] = {
      {"0", 0, 0, 0u, 0u, Fault::None},
      {" \t\r\n\v\f-12 \n", -12, -12, std::nullopt, std::nullopt, Fault::Range},
      {"+7", 7, 7, 7u, 7u, Fault::None},
      {"-0", 0, 0, 0u, 0u, Fault::None},
      {"000000000000000000000000012", 12, 12, 12u, 12u, Fault::None},
      {"2147483647", 2147483647, 2147483647, 2147483647u, 2147483647u, Fault::Range},
      {"2147483648", std::nullopt, 2147483648, 2147483648u, 2147483648u, Fault::Range},
      {"-2147483648", -2147483648LL, -2147483648LL, std::nullopt, std::nullopt, Fault::Range},
      {"-2147483649", std::nullopt, -2147483649LL, std::nullopt, std::nullopt, Fault::Range},
      {"4294967295", std::nullopt, 4294967295LL, 4294967295u, 4294967295u, Fault::Range},
      {"4294967296", std::nullopt, 4294967296LL, std::nullopt, 4294967296u, Fault::Range},
      {"9223372036854775807", std::nullopt, INT64_MAX, std::nullopt, 9223372036854775807u,
       Fault::Range},
      {"9223372036854775808", std::nullopt, std::nullopt, std::nullopt, 9223372036854775808u,
       Fault::Range},
      {"-9223372036854775808", std::nullopt, INT64_MIN, std::nullopt, std::nullopt, Fault::Range},
      {"18446744073709551615", std::nullopt, std::nullopt, std::nullopt, UINT64_MAX, Fault::Range},
      {"18446744073709551616", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
       Fault::Range},
      {nines, std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Range},
      // Not decimal integers at all, whatever their size.
      {"", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {" \t ", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {"+", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {"-", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {"+-1", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {"- 1", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {"1 2", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {"12x", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {nines + "x", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {"0x10", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {"1,000", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {"1.0", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {"1e3", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {"\xd9\xa1", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Fault::Format},
      {std::string("1\0", 2), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
       Fault::Format},
  };
  for (const auto& c : cases) {
    expectRead<std::int32_t>(c.text, c.int32, c.fault, "int32");
    expectRead<std::int64_t>(c.text, c.int64, c.fault, "int64");
    expectRead<std::uint32_t>(c.text, c.uint32, c.fault, "uint32");
    expectRead<std::uint64_t>(c.text, c.uint64, c.fault, "uint64");
  }
}

}  // namespace
