/*
 * Checks how StandInSettings::read converts one JSON value into a 32-bit number and into text,
 * running each row of a table through fresh settings and comparing both results and the log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/StandInSettings.h"
#include "tests/support/LogCapture.h"

namespace {

using nlohmann::json;
using platform::StandInSettings;

// Codes are settings of either kind: a whole number or its decimal text, read alike.
TEST(StandInSettingsTest, CodesReadAsNumbersOrTexts) {
  struct Case {
    json value;
    bool accepted;
    std::int32_t asNumber;
    const char* asText;  // what a text setting holds afterwards
  } cases[] = {
      {json(3002), true, 3002, "3002"},
      {json("3002"), true, 3002, "3002"},
      {json(-7), true, -7, "-7"},
      {json("-7"), true, -7, "-7"},
      {json("40002x"), false, 1, "40002x"},
      {json(" 12"), false, 1, " 12"},
      {json(""), false, 1, ""},
      {json("99999999999"), false, 1, "99999999999"},
      {json(99999999999LL), false, 1, "99999999999"},
      {json(18446744073709551615ULL), false, 1, "18446744073709551615"},
      {json(1.5), false, 1, "d"},
      {json(true), false, 1, "d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    lhtest::LogCapture log;
    const StandInSettings s(json{{"code", c.value}}, "owner");
    // Neither start value is a result of an accepted row, so an untouched variable shows: 1.5
    // leaves n at 1 and t at "d".
    std::int32_t n = 1;
    s.read("code", n);
    EXPECT_EQ(n, c.asNumber);
    // Checked before the text read, so a message from that second read cannot be mistaken for one
    // from the number read.
    EXPECT_EQ(log.has("owner: setting code is not a 32-bit whole number, ignored"), !c.accepted);
    std::string t = "d";
    s.read("code", t);
    EXPECT_EQ(t, c.asText);
  }
}

}  // namespace
