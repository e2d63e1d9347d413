/*
 * Checks two different questions asked of a setting key. `fits` judges a raw JSON value strictly,
 * so 16385 or 800.5 is refused for the width key, while the typed reads of `Settings` still give a
 * result for such a value, by clamping it or falling back to a default. The last test walks the
 * engine's own table of keys, so a key added there is covered without an edit here.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/EngineSettingKeys.h"
#include "engine/Settings.h"

namespace {

using engine::SettingKey;
using engine::SettingType;
using nlohmann::json;

// The fallback lies well away from both bounds, so a read of 1334 means the default was used,
// while 1 or 16384 shows that a value was clamped.
constexpr SettingKey kWidth{.name = "screen.width",
                            .type = SettingType::Whole,
                            .description = "w",
                            .low = 1,
                            .high = 16384,
                            .fallback = 1334};
constexpr SettingKey kCode{.name = "c", .type = SettingType::Code32, .description = "c"};
constexpr SettingKey kFillSteps{
    .name = "fill", .type = SettingType::Flag, .description = "f", .fallback = 1, .steps = true};

TEST(SettingKeyTest, ValuesFitTheirKeyOrNot) {
  struct Case {
    const SettingKey& key;
    json value;
    bool fits;
  } cases[] = {
      {kWidth, 800, true},
      {kWidth, 16384, true},
      {kWidth, 0, false},
      {kWidth, 16385, false},
      {kWidth, 4294967297LL, false},                   // would wrap to 1 through an int
      {kWidth, json(18446744073709551615ULL), false},  // would read as -1 through a long long
      {kWidth, 800.5, false},
      {kWidth, "800", false},
      {kWidth, nullptr, true},  // missing
      {kCode, 40002, true},
      {kCode, "40002", true},
      {kCode, "4000x", false},
      {kCode, 4294967296LL, false},
      {kFillSteps, true, true},
      {kFillSteps, json::array({false, true}), true},
      {kFillSteps, json::array(), false},
      {kFillSteps, json::array({false, 1}), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.key.fits(c.value), c.fits) << c.key.name << " = " << c.value.dump();
  EXPECT_EQ(kWidth.wanted(), "a whole number from 1 to 16384");
  EXPECT_EQ(kFillSteps.wanted(), "true or false, or a non-empty list of them");
}

// A number out of range goes to the nearer bound, while a value with no whole reading gives the
// default: 20000.5 ends at 16384 and -5 at 1, but "abc" gives 1334. The dotted name is found as
// nested objects or as one flat key.
TEST(SettingKeyTest, TypedReadsClampAndNeverWrap) {
  struct Case {
    json settings;
    long long width;
  } cases[] = {
      {json::object(), 1334},
      {{{"screen", {{"width", 800}}}}, 800},
      {{{"screen.width", 640}}, 640},
      {{{"screen", {{"width", 4294967297LL}}}}, 16384},
      {{{"screen", {{"width", json(18446744073709551615ULL)}}}}, 16384},
      {{{"screen", {{"width", -5}}}}, 1},
      {{{"screen", {{"width", "abc"}}}}, 1334},
      {{{"screen", {{"width", 1e300}}}}, 1334},  // no whole value
      {{{"screen", {{"width", 20000.5}}}}, 16384},
      {{{"screen", {{"width", 0}}}}, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::Settings(c.settings).whole(kWidth), c.width) << c.settings.dump();
  const engine::Settings s(json{{"n", 7}, {"t", "x"}});
  constexpr SettingKey kText{
      .name = "t", .type = SettingType::Text, .description = "t", .shownDefault = "d"};
  // The same stored 7 is read through two keys: a code accepts a number and gives its digits,
  // while a text does not and yields its `shownDefault`.
  constexpr SettingKey kNumberAsCode{.name = "n", .type = SettingType::Code, .description = "n"};
  constexpr SettingKey kNumberAsText{
      .name = "n", .type = SettingType::Text, .description = "t", .shownDefault = "d"};
  EXPECT_EQ(s.text(kText), "x");
  EXPECT_EQ(s.text(kNumberAsCode), "7");
  EXPECT_EQ(s.text(kNumberAsText), "d");
}

TEST(SettingKeyTest, EveryEngineDefaultFitsItsOwnKey) {
  for (const auto& key : engine::keys::all()) {
    EXPECT_FALSE(key.description.empty()) << key.name;
    if (key.type == SettingType::Whole || key.type == SettingType::Number) {
      EXPECT_TRUE(key.low <= key.fallback && key.fallback <= key.high) << key.name;
    }
  }
}

}  // namespace
