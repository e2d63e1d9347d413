/*
 * Exercises the settings schema from three sides: unknown() lists the keys that match no known
 * pattern, check() describes the first value that does not fit, and schema() and known() are
 * walked to test the declarations themselves. Most tests are tables of JSON settings with the
 * expected text, and an empty text stands for nothing to report.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "host/SettingKeys.h"

namespace {

using nlohmann::json;

std::string shown(const std::vector<SettingKeys::Unknown>& found) {
  std::string out;
  for (const auto& u : found)
    out += (out.empty() ? "" : " | ") + u.key + " -> " + u.nearest.value_or("-");
  return out;
}

TEST(SettingKeysTest, UnknownKeysAreNamedWithTheNearestKnownOne) {
  struct Case {
    const char* what;
    json settings;
    const char* found;
  } cases[] = {
      {"all known, maps and lists included",
       json::parse(R"({"pk": "k", "bundle.maxInflatedMiB": 5, "http": {"stallTimeout": 3},
         "ads": {"loadLatencyMs": 1, "placements": {"rv_main": {"fill": false, "reward": true}}},
         "taptap": {"anti": [{"code": 500, "on": "startup"}], "profile": {"name": "Ann"}},
         "gameCenter": {"leaderboards": {"weekly": [{"userId": "p2", "value": 9}]}},
         "layers": {"8": "Enemies"}, "render": {"shaders": [{"name": "X", "whatever": 1}]}})"),
       ""},
      {"misspelt member", json::parse(R"({"ads": {"placments": {}}})"),
       "ads.placments -> ads.placements"},
      {"misspelt at the top", json::parse(R"({"platfromTrace": "t.jsonl"})"),
       "platfromTrace -> platformTrace"},
      {"dotted member name", json::parse(R"({"http.stalTimeout": 3})"),
       "http.stalTimeout -> http.stallTimeout"},
      {"inside a placement of any id",
       json::parse(R"({"ads": {"placements": {"rv_shop": {"fil": false}}}})"),
       "ads.placements.rv_shop.fil -> ads.placements.rv_shop.fill"},
      {"inside a list element", json::parse(R"({"taptap": {"anti": [{}, {"dealyMs": 5}]}})"),
       "taptap.anti[1].dealyMs -> taptap.anti[1].delayMs"},
      {"in a map of lists",
       json::parse(R"({"gameCenter": {"leaderboards": {"w": [{"usrId": "p"}]}}})"),
       "gameCenter.leaderboards.w[0].usrId -> gameCenter.leaderboards.w[0].userId"},
      {"the right name in the wrong place", json::parse(R"({"showLatencyMs": 5})"),
       "showLatencyMs -> ads.showLatencyMs"},
      {"nothing close", json::parse(R"({"zzzzzzzz": 1, "ads": {"qqqqqqqq": 2}})"),
       "ads.qqqqqqqq -> - | zzzzzzzz -> -"},
      {"an unknown object is named once, not what it holds",
       json::parse(R"({"adz": {"placements": {"x": {"fill": true}}}})"), "adz -> ads"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(SettingKeys::unknown(c.settings)), c.found) << c.what;
}

// A file of a hundred thousand stray keys is walked once: every one is reported, and only the
// ones that will be shown are compared with the known names.
TEST(SettingKeysTest, OnlyTheKeysShownGetASuggestion) {
  json many = json::object();
  for (int i = 0; i < 100000; ++i) many["ads"]["placment" + std::to_string(i)] = i;
  const auto unknown = SettingKeys::unknown(many, 3);
  ASSERT_EQ(unknown.size(), 100000u);
  // The limit of 3 bounds the suggestions, not the report: entries 0 to 2 carry a nearest key, and
  // the other 99,997 are present without one.
  for (std::size_t i = 0; i < unknown.size(); ++i)
    ASSERT_EQ(unknown[i].nearest.has_value(), i < 3) << i;
  EXPECT_EQ(*unknown[0].nearest, "ads.placements");
}

TEST(SettingKeysTest, EveryKnownKeyIsKnown) {
  // Built from the list itself, with "*" and "[]" filled in: a pattern the walk cannot reach
  // would warn about a key the host reads.
  for (std::string_view key : SettingKeys::known()) {
    json settings = json::object();
    // Points at the value being filled in, inside settings. A pattern "a.*.b[].c" grows into {"a":
    // {"some-id": {"b": [{"c": 1}]}}}, one level for each part.
    json* node = &settings;
    std::string part;
    auto descend = [&](const std::string& name) {
      // Indexing a null value by name turns it into an object and adds the member, so missing
      // levels appear as the pointer moves down.
      node = &(*node)[name == "*" ? "some-id" : name];
    };
    // Runs one step past the last character so that the end closes the final part as a dot does.
    // The size test comes first in the condition below because key[key.size()] must not be read.
    for (std::size_t i = 0; i <= key.size(); ++i) {
      if (i == key.size() || key[i] == '.') {
        // After "[]" the part is already empty, since the bracket did the descending. Without this
        // test the dot in "b[].c" would add a member with an empty name.
        if (!part.empty()) descend(part);
        part.clear();
      } else if (key[i] == '[') {
        descend(part);
        part.clear();
        *node = json::array({json::object()});
        node = &(*node)[0];
        ++i;  // the ']'
      } else {
        part += key[i];
      }
    }
    *node = 1;
    EXPECT_EQ(shown(SettingKeys::unknown(settings)), "") << key;
  }
}

// A null fits, and a dotted name means the same as nesting, so {"ads.placements": {"rv.fill": []}}
// is reported as ads.placements.rv.fill. The width 4294967297 is 2^32 + 1: cut to 32 bits it would
// become 1 and pass, so the range has to be tested on the full value.
TEST(SettingKeysTest, CheckNamesTheFirstValueThatDoesNotFit) {
  struct Case {
    const char* settings;
    const char* error;  // "" when all fit
  } cases[] = {
      {R"({"pk": "k", "http": {"stallTimeout": 2.5}, "screenWidth": 800, "ads": {"fill": [false, true]}})",
       ""},
      {R"({"screen": null, "ads": {"placements": {"rv": null}}})", ""},
      {R"({"http": {"stallTimeout": "abc"}})",
       R"(the setting "http.stallTimeout" must be a number from 0.001 to 1000000, not "abc")"},
      {R"({"http.stallTimeout": 0})",
       R"(the setting "http.stallTimeout" must be a number from 0.001 to 1000000, not 0)"},
      {R"({"screenWidth": 4294967297})",
       R"(the setting "screenWidth" must be a whole number from 1 to 16384, not 4294967297)"},
      {R"({"ads": {"placements": {"rv": {"loadLatencyMs": -1}}}})",
       R"(the setting "ads.placements.rv.loadLatencyMs" must be a whole number from 0 to 86400000, not -1)"},
      {R"({"ads.placements": {"rv.fill": []}})",
       R"(the setting "ads.placements.rv.fill" must be true or false, or a non-empty list of them, not [])"},
      {R"({"taptap": {"anti": [{"code": 500}, {"code": "x"}]}})",
       R"(the setting "taptap.anti[1].code" must be a 32-bit whole number or its text, not "x")"},
      {R"({"gameCenter": {"leaderboards": {"w": {"userId": "p"}}}})",
       R"(the setting "gameCenter.leaderboards.w" must be a list, not {"userId":"p"})"},
      {R"({"ads": [1]})", R"(the setting "ads" must be an object, not [1])"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SettingKeys::check(json::parse(c.settings)).value_or(""), c.error) << c.settings;
}

TEST(SettingKeysTest, EveryDeclaredKeyIsOnceAndItsDefaultFits) {
  std::set<std::string_view> seen;
  for (const auto& key : SettingKeys::schema()) {
    EXPECT_TRUE(seen.insert(key.name).second) << "declared twice: " << key.name;
    EXPECT_FALSE(key.description.empty()) << key.name;
    // Only the numeric types have their default held against low and high, both ends included.
    if (key.type == engine::SettingType::Whole || key.type == engine::SettingType::Number) {
      EXPECT_TRUE(key.low <= key.fallback && key.fallback <= key.high) << key.name;
    }
  }
  // Each reader's record is linked here: the stand-ins', the sockets', HTTP's, the update's.
  for (const char* key : {"ads.loadLatencyMs", "socket.queueBytes", "http.stallTimeout",
                          "hotupdate.maxListBytes", "screenWidth", "pk"})
    EXPECT_TRUE(seen.count(key)) << key;
}

}  // namespace
