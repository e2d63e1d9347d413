#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

TEST(SettingKeysTest, EveryKnownKeyIsKnown) {
  // Built from the list itself, with "*" and "[]" filled in: a pattern the walk cannot reach
  // would warn about a key the host reads.
  for (std::string_view key : SettingKeys::known()) {
    json settings = json::object();
    json* node = &settings;
    std::string part;
    auto descend = [&](const std::string& name) {
      node = &(*node)[name == "*" ? "some-id" : name];
    };
    for (std::size_t i = 0; i <= key.size(); ++i) {
      if (i == key.size() || key[i] == '.') {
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

}  // namespace
