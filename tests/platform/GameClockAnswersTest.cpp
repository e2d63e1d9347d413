#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "platform/ads/AdSdk.h"
#include "platform/gamecenter/SocialPlatform.h"
#include "platform/login/TapSdk.h"
#include "tests/platform/PlatformFixture.h"

namespace {

// Each stand-in made from the app settings with its default latencies, in a deterministic
// run: every answer reaches the scripts at a frame fixed by its latency and the frame rate,
// counted from the frame that asked (`@n` is n frames later), whatever the SDK threads did.
class GameClockAnswersTest : public platformtest::PlatformTest {
 protected:
  void TearDown() override {
    platform::ads::AdSdk::setCurrent(nullptr);
    platform::login::TapSdk::setCurrent(nullptr);
    platform::gamecenter::SocialPlatform::setCurrent(nullptr);
    PlatformTest::TearDown();
  }
  void startAt(int fps) {
    settings["ads"] = {{"placements", {{"bad", {{"fill", false}}}}}};
    settings["gameCenter"] = {{"leaderboards", {{"lb", {{{"userId", "p2"}, {"value", 9}}}}}}};
    bootWith(
        "function at(s) note(s .. '@' .. (Engine.Time.frameCount - t0)) end\n"
        "G = {}\n"
        "function G.loaded(id) at('loaded:' .. id)\n"
        "  XToponWaper.showVideo(id, 'default', 'G.reward', 'G.close', 'G.click') end\n"
        "function G.failed(id, code) at('failed:' .. id .. ':' .. code) end\n"
        "function G.reward(id) at('reward:' .. id) end\n"
        "function G.close(id, r) at('close:' .. id)\n"
        "  XToponWaper.loadVideo('bad', 'G.loaded', 'G.failed') end\n"
        "function onBoard(j) at('board') end\n"
        "function G.iloaded(id) at('iloaded:' .. id)\n"
        "  XToponWaper.showInterstitial(id, 'G.iclose', 'G.click') end\n"
        "function G.iclose(id) at('iclose:' .. id) end\n");
    engine::Application::setTargetFrameRate(fps);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame(1.0 / engine::Application::targetFrameRate());
  }
};

TEST_F(GameClockAnswersTest, AnswersArriveAtTheFrameTheirLatencyComesTo) {
  struct Case {
    int fps;
    const char* ads;           // load 300 ms, play 1000 ms; reward and close one frame apart
    const char* login;         // token, login and profile tasks of 200 ms each
    const char* board;         // 100 ms
    const char* interstitial;  // load 300 ms, then shown for 1000 ms
  } cases[] = {
      {30, "loaded:v1@9 reward:v1@39 close:v1@40 failed:bad:2001@49", "login@19", "board@3",
       "iloaded:i1@9 iclose:i1@39"},
      {60, "loaded:v1@18 reward:v1@78 close:v1@79 failed:bad:2001@97", "login@37", "board@6",
       "iloaded:i1@18 iclose:i1@78"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " fps");
    TearDown();
    SetUp();
    startAt(c.fps);
    lua("got = {} t0 = Engine.Time.frameCount\n"
        "XToponWaper.initXAd('') XToponWaper.loadVideo('v1', 'G.loaded', 'G.failed')");
    frames(120);
    EXPECT_EQ(got(), c.ads);

    lua("got = {} t0 = Engine.Time.frameCount XTapTapWaper.initLogin()\n"
        "XTapTapWaper.login(function(o, u, n) at('login') end)");
    frames(60);
    EXPECT_EQ(got(), c.login);

    lua("got = {} t0 = Engine.Time.frameCount\n"
        "XGameCenterWaper.doGameCenter('leaderboard', 'lb', 0, 'onBoard')");
    frames(10);
    EXPECT_EQ(got(), c.board);

    lua("got = {} t0 = Engine.Time.frameCount\n"
        "XToponWaper.loadInterstitialAd('i1', 'G.iloaded', 'G.failed')");
    frames(90);
    EXPECT_EQ(got(), c.interstitial);
  }
}

}  // namespace
