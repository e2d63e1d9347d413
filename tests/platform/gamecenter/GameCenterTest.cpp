#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/analytics/AnalyticsBindings.h"
#include "platform/gamecenter/GameCenterBindings.h"
#include "platform/gamecenter/GameCenterManager.h"
#include "platform/gamecenter/SimulatedSocialPlatform.h"
#include "tests/platform/PlatformFixture.h"

namespace {

using platform::gamecenter::SimulatedSocialPlatform;
using platform::gamecenter::SocialPlatform;

class GameCenterTest : public platformtest::PlatformTest {
 protected:
  void SetUp() override { PlatformTest::SetUp(); }
  // Pending answers are drained while the platform is still current and the engine is still up.
  // The null check matters because TearDown() can run before start(), as in the first pass of the
  // verification test.
  void TearDown() override {
    if (social) social->drain();
    SocialPlatform::setCurrent(nullptr);
    PlatformTest::TearDown();
  }
  void start(nlohmann::json gc = nlohmann::json::object()) {
    // Overwrites whatever latency the caller gave, so no test here waits on simulated delay.
    gc["latencyMs"] = 0;
    social = std::make_shared<SimulatedSocialPlatform>(gc);
    // Must come before bootWith(), so that the booted program finds the simulator as its current
    // platform.
    SocialPlatform::setCurrent(social);
    bootWith("function onJson(j) note(j) end\n");
  }
  void settle(int frames = 2) {
    for (int i = 0; i < frames; ++i) {
      // Drain first, then the frame: an answer finished by the drain can be delivered in the same
      // round.
      social->drain();
      frame();
    }
  }
  std::shared_ptr<SimulatedSocialPlatform> social;
};

TEST_F(GameCenterTest, AchievementsAndLeaderboardsReachTheNamedGlobalAsJsonArrays) {
  lhtest::LogCapture log;
  // The lower score is listed first on purpose for the ranking check: p1 with 90 must come out as
  // rank 1 and p2 with 30 as rank 2.
  start({{"achievements", {{{"id", "a1"}, {"percentCompleted", 62.5}, {"hidden", true}}}},
         {"leaderboards",
          {{"lb", {{{"userId", "p2"}, {"value", 30}}, {{"userId", "p1"}, {"value", 90}}}}}}});
  lua("XGameCenterWaper.doGameCenter('achievement', '', 0, 'onJson')");
  settle();
  // ordered_json keeps the keys as they stand in the text, whereas plain nlohmann::json sorts
  // them, and the key order is part of what is checked.
  auto ach = nlohmann::ordered_json::parse(got());
  ASSERT_EQ(ach.size(), 1u);
  std::vector<std::string> keys;
  for (auto& [k, v] : ach[0].items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "lastReportedDate", "percentCompleted",
                                            "completed", "hidden"}));
  // Numbers and booleans arrive as text, the booleans capitalised. 62.5 percent is short of
  // complete, so completed is "False".
  EXPECT_EQ(ach[0]["percentCompleted"], "62.5");
  EXPECT_EQ(ach[0]["completed"], "False");
  EXPECT_EQ(ach[0]["hidden"], "True");
  EXPECT_TRUE(log.has("显示GameCenter成就面板"));
  EXPECT_TRUE(log.has("成就json：" + got()));

  // Emptying the Lua table got drops the achievement text; otherwise got() would return both
  // answers joined and the parse below would fail.
  lua("got = {} XGameCenterWaper.doGameCenter('leaderboard', 'lb', 0, 'onJson')");
  settle();
  auto scores = nlohmann::json::parse(got());
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_EQ(scores[0]["Rank"], 1);
  EXPECT_EQ(scores[0]["Value"], "90");
  EXPECT_EQ(scores[0]["PlayerID"], "p1");
  EXPECT_EQ(scores[0]["Category"], "lb");
  EXPECT_EQ(scores[1]["Rank"], 2);
  EXPECT_TRUE(log.has("积分json：" + got()));

  // A board with no entries still answers, with an empty array rather than with silence.
  lua("got = {} XGameCenterWaper.doGameCenter('leaderboard', 'empty', 0, 'onJson')");
  settle();
  EXPECT_EQ(got(), "[]");
}

TEST_F(GameCenterTest, ReportsGoIntoTheBoardAndAreAnswered) {
  lhtest::LogCapture log;
  start();
  lua("XGameCenterWaper.doGameCenter('score', 'lb', 120, 'onJson')\n"
      "XGameCenterWaper.doGameCenter('progress', 'a9', 100, 'onJson')");
  // These two lines are logged during the call itself, before settle(); the success lines further
  // down need the platform's answer.
  EXPECT_TRUE(log.has("上传GameCenter 积分： 120  lb"));
  EXPECT_TRUE(log.has("上传GameCenter 成就:100   a9"));
  settle();
  EXPECT_TRUE(log.has("上传GameCenter 积分是否成功：True"));
  EXPECT_TRUE(log.has("上传GameCenter 成就是否成功：True"));
  EXPECT_EQ(got(), "");  // reports call no script function
  lua("XGameCenterWaper.doGameCenter('leaderboard', 'lb', 0, 'onJson')"
      " XGameCenterWaper.doGameCenter('achievement', '', 0, 'onJson')");
  settle();
  // Both answers are now in got(), so it is searched for fragments instead of being parsed as one
  // JSON document.
  EXPECT_NE(got().find("\"PlayerID\":\"desktop-player\""), std::string::npos);
  EXPECT_NE(got().find("\"id\":\"a9\",\"lastReportedDate\""), std::string::npos);
  // Progress 100 turns completed to "True", the counterpart of the 62.5 case above.
  EXPECT_NE(got().find("\"completed\":\"True\""), std::string::npos);
  EXPECT_EQ(traced("reportScore").at(0)["score"], 120);
}

// Unlike the queued ad and login callbacks, game-center answers call their script function
// as they arrive: answers due in one frame all reach the script in that frame.
TEST_F(GameCenterTest, AnswersOfOneFrameAllArriveInIt) {
  start({{"leaderboards", {{"lb", {{{"userId", "p2"}, {"value", 5}}}}}}});
  lua("XGameCenterWaper.doGameCenter('leaderboard', 'lb', 0, 'onJson')\n"
      "XGameCenterWaper.doGameCenter('leaderboard', 'none', 0, 'onJson')\n"
      "XGameCenterWaper.doGameCenter('achievement', '', 0, 'onJson')");
  frame();  // latency 0: the next frame
  EXPECT_EQ(rt().doString("return #got", "=test").integer().value_or(-1), 3);
}

// A scenario: successive reports (and sign-ins) take the list's entries, the last repeating.
TEST_F(GameCenterTest, ReportsFailThenSucceed) {
  lhtest::LogCapture log;
  start({{"reportsFail", {true, false}}});
  for (const char* expected : {"False", "True", "True"}) {
    log.clear();
    lua("XGameCenterWaper.doGameCenter('score', 'lb', 50, 'onJson')");
    settle();
    EXPECT_TRUE(log.has(std::string("上传GameCenter 积分是否成功：") + expected)) << expected;
  }
}

TEST_F(GameCenterTest, SignedOutDropsEverythingButFriends) {
  lhtest::LogCapture log;
  start({{"authenticated", false}, {"friends", {{{"id", "f1"}, {"userName", "Ann"}}}}});
  // Includes 'other', a type that matches none of the named requests, to show that it too leaves
  // no note.
  for (const char* type : {"achievement", "leaderboard", "score", "progress", "other"})
    lua(std::string("XGameCenterWaper.doGameCenter('") + type + "', 'lb', 5, 'onJson')");
  lua("XGameCenterWaper.doGameCenter('friend', '', 0, '')");
  settle();
  EXPECT_EQ(got(), "");
  for (const char* call : {"loadAchievements", "loadScores", "reportScore", "reportProgress"})
    EXPECT_TRUE(traced(call).empty()) << call;
  EXPECT_TRUE(log.has("获取到好友：True"));
  EXPECT_TRUE(log.has("* friend = Ann (f1)"));
}

TEST_F(GameCenterTest, MissingGlobalIsAnErrorInTheLogOnly) {
  lhtest::LogCapture log;
  start();
  lua("XGameCenterWaper.doGameCenter('leaderboard', 'lb', 0, 'noSuchFunction')");
  settle();
  // The failed lookup of the global must surface as a logged error while the program keeps
  // running.
  EXPECT_FALSE(log.texts(engine::LogLevel::Error).empty());
  EXPECT_TRUE(main()->isStart);
}

TEST_F(GameCenterTest, VerificationCallsTheNewestCallbackOnce) {
  struct Case {
    nlohmann::json gc;
    std::string expected;
  } cases[] = {
      {{{"verify", "success"}, {"verifyText", "ok-1"}}, "second:true:ok-1"},
      {{{"verify", "info"}, {"verifyText", "sig"}}, "second:true:sig"},
      {{{"verify", "fail"}, {"verifyText", "bad sig"}}, "second:false:bad sig"},
      {{{"authenticateSucceeds", false}}, "second:false:授权失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gc.dump());
    // Gives each case a fresh engine inside one test. The calls pair up with the framework's own:
    // its SetUp() is closed by the first TearDown() here, and the last SetUp() by its final
    // TearDown().
    TearDown();
    SetUp();
    start(c.gc);
    std::vector<std::string> calls;
    auto m = GameCenterManager::Instance();
    // Replaced by the second request before any frame has run, so "first:" must not appear in
    // calls.
    m->authenticateAndVerify(
        [&](bool ok, std::string t) { calls.push_back("first:" + std::to_string(ok) + t); });
    m->authenticateAndVerify([&](bool ok, std::string t) {
      calls.push_back(std::string("second:") + (ok ? "true" : "false") + ":" + t);
    });
    settle(4);
    EXPECT_EQ(calls, std::vector<std::string>{c.expected});
    // The stored callback is emptied once used, so a later answer cannot run it again.
    EXPECT_FALSE(m->loginCallBack);
  }
}

TEST_F(GameCenterTest, EntryPointsThatDoNothingExist) {
  start();
  lua("assert(XGameCenterWaper.AUTH_SUCCESS == 0 and XGameCenterWaper.AUTH_ED == 1"
      " and XGameCenterWaper.AUTH_FAILED == 2)\n"
      "XGameCenterWaper.authenticateGameCenter(function() note('gc') end)\n"
      "XGoogleGameWaper.authenticateGoogle(function() note('google') end)\n"
      "XTDWaper.logTD('e', 'v') XTDWaper.tdAccountRegister('a') XTDWaper.tdAccountLogin('a')\n"
      "XTDWaper.tdGASetLevel(3) XTDWaper.tdGASetServer('s') XTDWaper.tdGASetMissionBegin('m')\n"
      "XTDWaper.tdGASetMissionCompleted('m') XTDWaper.tdGASetMissionFail('m', 'why')\n"
      "XTDWaper.tdGAEvent('e', {gold = 3, where = 'shop'})\n"
      "XJWaper.logAjEvent('e') XJWaper.logCustomEvent('e', {k = 'v'})");
  settle();
  // The callbacks given to both authenticate functions would have left 'gc' or 'google' here, so
  // empty text shows that neither ran.
  EXPECT_EQ(got(), "");
}

// Analytics calls take any arguments, absent ones included, and each is traced as an event.
TEST_F(GameCenterTest, AnalyticsCallsTakeAnyArgumentsAndAreTraced) {
  start();
  const char* calls[] = {
      "XTDWaper.logTD('e', nil)",
      "XTDWaper.logTD()",
      "XTDWaper.logTD(7, {1, 2})",
      "XTDWaper.tdAccountRegister()",
      "XTDWaper.tdAccountLogin(false)",
      "XTDWaper.tdGASetLevel('three')",
      "XTDWaper.tdGASetLevel(1e300)",
      "XTDWaper.tdGASetServer(print)",
      "XTDWaper.tdGASetMissionBegin()",
      "XTDWaper.tdGASetMissionCompleted(nil)",
      "XTDWaper.tdGASetMissionFail('m')",
      "XTDWaper.tdGAEvent('e', 'not a table')",
      "XTDWaper.tdGAEvent('buy', {gold = 3, where = 'shop', tags = {'a', 'b'}})",
      "XJWaper.logAjEvent()",
      "XJWaper.logAjEvent(nil, 'extra', 'args')",
      "XJWaper.logCustomEvent('e')",
      "local t = {} t.self = t XJWaper.logCustomEvent('loop', t)",
  };
  for (const char* c : calls) lua(c);
  std::vector<std::string> seen;
  for (const auto& l : trace())
    if (l.value("sdk", "") == "analytics") seen.push_back(l["call"].get<std::string>());
  EXPECT_EQ(seen.size(), std::size(calls));
  auto td = traced("logTD");
  ASSERT_EQ(td.size(), 3u);
  EXPECT_EQ(td[0]["eventName"], "e");
  EXPECT_TRUE(td[0]["value"].is_null());
  EXPECT_TRUE(td[1]["eventName"].is_null());
  EXPECT_EQ(td[2]["value"], nlohmann::json::array({1, 2}));
  auto ga = traced("tdGAEvent");
  ASSERT_EQ(ga.size(), 2u);
  EXPECT_EQ(ga[1]["value"], nlohmann::json({{"gold", 3}, {"where", "shop"}, {"tags", {"a", "b"}}}));
  EXPECT_EQ(traced("tdGASetServer").at(0)["server"], "<function>");
  // A table that holds itself is cut at a fixed depth, not followed for ever.
  EXPECT_NE(traced("logCustomEvent").at(1).dump().find("<table>"), std::string::npos);
}

// Settings of the wrong kind are logged and defaulted; the stand-in still answers every call.
TEST_F(GameCenterTest, SettingsOfTheWrongKindAreLoggedAndDefaulted) {
  lhtest::LogCapture log;
  start(nlohmann::json::parse(R"({
    "achievements": "x",
    "friends": {"id": "p2"},
    "leaderboards": {
      "lb": [{"userId": 7, "value": 1e300}, {"userId": "p3", "value": 18446744073709551615},
             {"userId": "p4", "value": -9.5e18}, {"userId": ["no"], "value": "high"},
             {"userId": "p5", "value": 12.9}, 1, {"userId": "p6", "value": -40}],
      "weekly": 5
    }
  })"));
  lua("XGameCenterWaper.doGameCenter('leaderboard', 'lb', 0, 'onJson')");
  settle();
  auto scores = nlohmann::json::parse(got());
  std::vector<std::pair<std::string, std::string>> ranked;
  for (const auto& e : scores)
    ranked.emplace_back(e["PlayerID"].get<std::string>(), e["Value"].get<std::string>());
  EXPECT_EQ(ranked,
            (std::vector<std::pair<std::string, std::string>>{
                {"p5", "12"}, {"7", "0"}, {"p3", "0"}, {"p4", "0"}, {"", "0"}, {"p6", "-40"}}));
  for (const char* line :
       {"gameCenter: setting achievements is not a list, ignored",
        "gameCenter: setting friends is not a list, ignored",
        "gameCenter.leaderboards.lb: setting value is not a whole number of 64 bits, ignored",
        "gameCenter.leaderboards.lb: setting userId is not a string or a whole number, ignored",
        "gameCenter.leaderboards: an entry of setting lb is not an object, ignored",
        "gameCenter.leaderboards: setting weekly is not a list, ignored"})
    EXPECT_TRUE(log.has(line)) << line;
  // Later calls are answered too (the stand-in was made, not thrown away).
  lua("got = {} XGameCenterWaper.doGameCenter('achievement', '', 0, 'onJson')");
  settle();
  EXPECT_EQ(got(), "[]");
}

}  // namespace
