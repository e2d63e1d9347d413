/*
 * Runs texts through the layout number parser, one table for whole numbers and one for floats. A
 * row that should read is compared with its value, and a row that should not must raise a
 * MapError. Blanks around the number and a leading plus are accepted in both tables, while hex,
 * commas, empty text and values out of range are refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "map/LayoutNumber.h"
#include "map/MapError.h"
#include "tests/support/LogCapture.h"

namespace {

// When ok is false, value is not looked at.
struct IntCase {
  const char* text;
  bool ok;
  std::int32_t value;
};

TEST(LayoutNumberTest, IntegersAcceptPlainDecimalTextOnly) {
  // Both int32 limits are tried with their neighbours: 2147483647 reads and 2147483648 does not.
  const IntCase cases[] = {
      {"12", true, 12},
      {"-5", true, -5},
      {" +7 ", true, 7},
      {"007", true, 7},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"1.5", false, 0},
      {"1e3", false, 0},
      {"0x10", false, 0},
      {"1,000", false, 0},
      {"12a", false, 0},
      {"--1", false, 0},
      {"1 2", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    if (c.ok) {
      EXPECT_EQ(LayoutNumber::parseInt("mapGridX", c.text), c.value);
    } else {
      lhtest::LogCapture log;
      try {
        LayoutNumber::parseInt("mapGridX", c.text);
        // Reached only when parseInt returns, so a wrongly accepted text cannot pass unnoticed.
        ADD_FAILURE() << "accepted";
      } catch (const MapError& e) {
        EXPECT_EQ(e.kind(), MapError::Kind::Number);
        // The message names the member and quotes the text, and is logged as it is raised.
        EXPECT_NE(std::string(e.what()).find(std::string("mapGridX \"") + c.text + "\""),
                  std::string::npos)
            << e.what();
        EXPECT_TRUE(log.has(e.what()));
      }
    }
  }
}

struct FloatCase {
  const char* text;
  bool ok;
  float value;
};

TEST(LayoutNumberTest, FloatsAcceptDecimalFractionsAndRejectTheRest) {
  // A huge negative exponent is refused like a huge positive one, not rounded to zero, and 1e40
  // fails because it exceeds the largest float.
  const FloatCase cases[] = {
      {"2", true, 2.0f},
      {"-0.5", true, -0.5f},
      {".5", true, 0.5f},
      {"3.", true, 3.0f},
      {" +1.25\t", true, 1.25f},
      {"1e3", true, 1000.0f},
      {"-2.5E-1", true, -0.25f},
      {"", false, 0},
      {"nan", false, 0},
      {"inf", false, 0},
      {"-Infinity", false, 0},
      {"0x1p3", false, 0},
      {"1e40", false, 0},
      {".", false, 0},
      {"1.2.3", false, 0},
      {"1,5", false, 0},
      {"e5", false, 0},
      {"5e", false, 0},
      {"1e99999999999999999999", false, 0},
      {"-1e2147483648", false, 0},
      {"1e-99999999999999999999", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    if (c.ok) {
      EXPECT_FLOAT_EQ(LayoutNumber::parseFloat("mapGridSize", c.text), c.value);
    } else {
      lhtest::LogCapture log;
      EXPECT_THROW(LayoutNumber::parseFloat("mapGridSize", c.text), MapError);
    }
  }
}

}  // namespace
