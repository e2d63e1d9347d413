#include <gtest/gtest.h>

#include <memory>

#include "platform/login/LoginBindings.h"
#include "platform/login/SimulatedTapSdk.h"
#include "platform/login/XTapTapManager.h"
#include "tests/platform/PlatformFixture.h"

namespace {

using platform::login::SimulatedTapSdk;
using platform::login::TapSdk;

// onAnti also notes the Lua type of the code, so a code passed as a number would show up: 500 must
// give 'anti:500:string', not 'anti:500:number'.
const char* kCallbacks =
    "function onLogin(openid, unionid, name) note('login:' .. openid .. '|' .. unionid .. '|' "
    ".. name) end\n"
    "function onAnti(code) note('anti:' .. code .. ':' .. type(code)) end\n";

class XTapTapTest : public platformtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Set before bootWith(); the same ID is expected later as clientId for login and forum and as
    // gameId for anti-addiction.
    settings["tapClientId"] = "abcdefgh0123456789";
  }
  void TearDown() override {
    // Lets running SDK tasks end before the simulator is withdrawn; sdk is still null if start()
    // was not called.
    if (sdk) sdk->drain();
    TapSdk::setCurrent(nullptr);
    PlatformTest::TearDown();
  }
  void start(nlohmann::json tap = nlohmann::json::object()) {
    // Zero latency is only a default here, so a caller's own value is kept, while the profile on
    // the next line replaces any that was passed in.
    if (!tap.contains("latencyMs")) tap["latencyMs"] = 0;
    tap["profile"] = {{"openid", "o-1"}, {"unionid", "u-1"}, {"name", "Lin"}};
    sdk = std::make_shared<SimulatedTapSdk>(tap);
    TapSdk::setCurrent(sdk);
    bootWith(kCallbacks);
  }
  // Each SDK task answers on its thread and the flow resumes at the next frame's start.
  void settle(int frames = 8) {
    for (int i = 0; i < frames; ++i) {
      sdk->drain();
      frame();
    }
  }
  std::shared_ptr<SimulatedTapSdk> sdk;
};

TEST_F(XTapTapTest, CachedLoginGivesOpenidUnionidNameAndStartsNextFrame) {
  lhtest::LogCapture log;
  start({{"cachedLogin", true}});
  lua("XTapTapWaper.initLogin() XTapTapWaper.login(onLogin)");
  EXPECT_TRUE(traced("GetAccessToken").empty());  // not before the queue delivers the start
  settle();
  EXPECT_EQ(got(), "login:o-1|u-1|Lin");
  EXPECT_EQ(XTapTapManager::existing()->userID, "o-1");
  EXPECT_EQ(traced("Init").at(0)["clientId"], "abcdefgh0123456789");
  // The cached path asks for the token and then the profile through GetProfile, and never opens
  // the login page.
  EXPECT_EQ(traced("GetAccessToken").at(0)["cached"], true);
  EXPECT_EQ(traced("GetProfile").size(), 1u);
  EXPECT_TRUE(traced("Login").empty());
  EXPECT_TRUE(log.has("添加回调函数：o-1 - u-1 - Lin"));
  EXPECT_TRUE(log.has(" 真实 回调函数：o-1 - u-1 - Lin"));
  // The token is kept whole but logged with its secrets masked.
  EXPECT_NE(XTapTapManager::existing()->accessToken.find("desktop-token"), std::string::npos);
  EXPECT_TRUE(log.contains("已登录:{"));
  // The same token text that is found whole in accessToken above must be absent from all captured
  // log lines.
  EXPECT_FALSE(log.contains("desktop-token"));
  EXPECT_FALSE(log.contains("desktop-mac-key"));
}

TEST_F(XTapTapTest, NoCachedLoginFallsBackToTheLoginPage) {
  lhtest::LogCapture log;
  start();
  lua("XTapTapWaper.login(onLogin)");
  settle();
  EXPECT_EQ(got(), "login:o-1|u-1|Lin");
  // The prefix and the SDK's exception text are joined without a separator.
  EXPECT_TRUE(log.has("当前未登录no access token is cached"));
  EXPECT_TRUE(log.has("调用登陆。。await 前。。。。。"));
  EXPECT_TRUE(log.has("调用登陆。。await 后。。。。。"));
  EXPECT_TRUE(log.contains("Tolvanek 登录成功 profile: {"));
  EXPECT_EQ(traced("Login").size(), 1u);
  // After the login page the profile is read with FetchProfile, not with GetProfile as on the
  // cached path.
  EXPECT_EQ(traced("FetchProfile").size(), 1u);
  // The login page cached the login: the next one needs no page.
  lua("XTapTapWaper.login(onLogin)");
  settle();
  // Notes add up, joined by a space, so two equal entries mean that the callback ran once for each
  // login.
  EXPECT_EQ(got(), "login:o-1|u-1|Lin login:o-1|u-1|Lin");
  // The trace also spans the whole test: still one Login after two logins means the second was
  // served from the cache.
  EXPECT_EQ(traced("Login").size(), 1u);
}

TEST_F(XTapTapTest, FailedLoginPageCallsNothing) {
  // Three ways for the page to end without a login: a cancel, which reports code 40001, an error
  // with a chosen code and message, and a plain failure that throws nothing and so logs no
  // exception line.
  struct Case {
    nlohmann::json tap;
    const char* line;  // null: no exception line
  } cases[] = {
      {{{"login", "cancel"}}, " 异步登陆encounter exception:40001 message:login cancelled"},
      {{{"login", "error"}, {"loginErrorCode", 777}, {"loginErrorMessage", "server down"}},
       " 异步登陆encounter exception:777 message:server down"},
      {{{"login", "failure"}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tap.dump());
    TearDown();
    SetUp();
    // Created anew for each case; a capture shared across the loop would carry exception lines
    // from earlier cases into the 'failure' case, which expects none.
    lhtest::LogCapture log;
    start(c.tap);
    lua("XTapTapWaper.login(onLogin)");
    settle();
    EXPECT_EQ(got(), "");
    EXPECT_TRUE(log.has("调用登陆。。await 前。。。。。"));
    // The missing second line shows that the flow stopped at the await and did not run on with an
    // empty result.
    EXPECT_FALSE(log.has("调用登陆。。await 后。。。。。"));
    if (c.line)
      EXPECT_TRUE(log.has(c.line));
    else
      EXPECT_FALSE(log.contains("异步登陆encounter exception"));
    EXPECT_EQ(XTapTapManager::existing()->userID, "");
  }
}

TEST_F(XTapTapTest, AntiAddictionCodesArriveAsDecimalText) {
  lhtest::LogCapture log;
  // Scripts the simulator's answers by trigger: startup yields 500, entering the game yields 1030
  // with a message.
  start({{"cachedLogin", true},
         {"anti",
          {{{"code", 500}, {"on", "startup"}},
           {{"code", 1030}, {"on", "enter"}, {"message", "time is up"}}}}});
  lua("XTapTapWaper.initAnti(onAnti) XTapTapWaper.startupWithTapTap()");
  EXPECT_TRUE(traced("StartupWithTapTap").empty());  // no login yet: nothing happens
  EXPECT_TRUE(log.has("初始化防沉迷！！！！"));
  auto init = traced("AntiAddictionInit").at(0);
  EXPECT_EQ(init["gameId"], "abcdefgh0123456789");
  EXPECT_EQ(init["showSwitchAccount"], false);
  EXPECT_EQ(init["useTapLogin"], false);
  EXPECT_EQ(init["region"], "China");

  lua("XTapTapWaper.login(onLogin)");
  settle();
  lua("XTapTapWaper.startupWithTapTap()");
  settle(2);
  // Startup now goes through because the login stored the user ID, and that ID is what the SDK
  // receives.
  EXPECT_EQ(traced("StartupWithTapTap").at(0)["userId"], "o-1");
  lua("XTapTapWaper.enterAnti() XTapTapWaper.leaveAnti() XTapTapWaper.outAnti()");
  settle(2);
  // Leaving adds no note, since codes are configured only for startup and enter.
  EXPECT_EQ(got(), "login:o-1|u-1|Lin anti:500:string anti:1030:string");
  EXPECT_TRUE(log.has("防沉迷返回: 1030 ，error Message: time is up"));
  EXPECT_EQ(traced("EnterGame").size(), 1u);
  // One trace entry although both leaveAnti and outAnti were called.
  EXPECT_EQ(traced("LeaveGame").size(), 1u);
}

// A login scenario: successive logins take the list's entries, the last repeating.
TEST_F(XTapTapTest, LoginScenarioIsCancelledThenLoggedIn) {
  lhtest::LogCapture log;
  start({{"login", {"cancel", "ok"}}});
  lua("XTapTapWaper.login(onLogin)");
  settle();
  EXPECT_EQ(got(), "");
  EXPECT_TRUE(log.has(" 异步登陆encounter exception:40001 message:login cancelled"));
  lua("XTapTapWaper.login(onLogin)");
  settle();
  EXPECT_EQ(got(), "login:o-1|u-1|Lin");
  auto logins = traced("Login");
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[0]["result"], "cancel");
  EXPECT_EQ(logins[1]["result"], "success");
}

// "Limit reached after a second of play": leaveAnti pauses the count, enterAnti resumes it.
TEST_F(XTapTapTest, PlayTimeReportCountsOnlyWhilePlaying) {
  start({{"cachedLogin", true}, {"anti", {{{"code", 1030}, {"on", "enter"}, {"delayMs", 1000}}}}});
  lua("XTapTapWaper.initAnti(onAnti) XTapTapWaper.enterAnti()");
  for (int i = 0; i < 20; ++i) frame();  // 20 frames of play at 30 fps: 667 ms
  lua("XTapTapWaper.leaveAnti()");
  for (int i = 0; i < 60; ++i) frame();  // paused: the second would have ended here
  EXPECT_EQ(got(), "");
  lua("XTapTapWaper.enterAnti()");
  for (int i = 0; i < 9; ++i) frame();
  EXPECT_EQ(got(), "");
  frame();  // 333 ms left: 10 frames
  EXPECT_EQ(got(), "anti:1030:string");
  EXPECT_EQ(traced("LeaveGame").at(0)["playedMs"], 667);
  EXPECT_EQ(traced("EnterGame").at(1)["playedMs"], 667);
  // The limit stays reached: the next enter reports it at once.
  lua("XTapTapWaper.leaveAnti() XTapTapWaper.enterAnti()");
  frame();
  EXPECT_EQ(got(), "anti:1030:string anti:1030:string");
}

TEST_F(XTapTapTest, MomentPages) {
  lhtest::LogCapture log;
  start();
  lua("XTapTapWaper.initMoment()");
  EXPECT_EQ(traced("MomentInit").at(0)["clientId"], "abcdefgh0123456789");
  // '0', an empty string and nil all mean no particular page and open the forum's front, giving
  // three MomentOpen entries; '42' below takes the direct route instead.
  for (const char* arg : {"'0'", "''", "nil"}) {
    lua(std::string("XTapTapWaper.openMoment(") + arg + ")");
    EXPECT_TRUE(traced("MomentDirectlyOpen").empty()) << arg;
  }
  auto opened = traced("MomentOpen");
  ASSERT_EQ(opened.size(), 3u);
  for (auto& o : opened) EXPECT_EQ(o["orientation"], "portrait");
  lua("XTapTapWaper.openMoment('42')");
  auto direct = traced("MomentDirectlyOpen").at(0);
  EXPECT_EQ(direct["orientation"], "portrait");
  EXPECT_EQ(direct["page"], platform::login::TapMomentConstants::TapMomentPageShortCut);
  // The double braces build an object with one key, not an array: nlohmann reads a list of
  // string-keyed pairs as an object.
  EXPECT_EQ(
      direct["extras"],
      nlohmann::json({{platform::login::TapMomentConstants::TapMomentPageShortCutKey, "42"}}));
  lua("XTapTapWaper.publishMoment('my castle') XTapTapWaper.closeMoment('t', 'c')");
  auto pub = traced("MomentPublish").at(0);
  // The image paths are fixed; only the text comes from the script.
  EXPECT_EQ(pub["imagePaths"], nlohmann::json({"imgpath01", "imgpath02", "imgpath03"}));
  EXPECT_EQ(pub["content"], "my castle");
  EXPECT_EQ(pub["orientation"], "portrait");
  EXPECT_EQ(traced("MomentClose").at(0)["title"], "t");
  // The forum callback lines are expected only after a drain and a frame.
  settle(1);
  EXPECT_TRUE(log.has("Tap论坛回调：20000---moment page opened"));
  EXPECT_TRUE(log.has("Tap论坛回调：30000---moment published"));
}

}  // namespace
