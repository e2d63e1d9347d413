#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/ads/AdsBindings.h"
#include "platform/ads/SimulatedAdSdk.h"
#include "platform/ads/XToponManager.h"
#include "tests/platform/PlatformFixture.h"

namespace {

using platform::ads::AdSdk;
using platform::ads::SimulatedAdSdk;

// Each function notes its own name with its arguments. The numbered twins use another prefix, so
// got() tells which of two paths was called: "loaded:v1" or "loaded2:v1".
const char* kCallbacks =
    "G = {}\n"
    "function G.loaded(id) note('loaded:' .. id) end\n"
    "function G.loaded2(id) note('loaded2:' .. id) end\n"
    "function G.failed(id, code) note('failed:' .. id .. ':' .. code) end\n"
    "function G.failed2(id, code) note('failed2:' .. id .. ':' .. code) end\n"
    "function G.reward(id) note('reward:' .. id) end\n"
    "function G.close(id, r) note('close:' .. id .. ':' .. tostring(r)) end\n"
    "function G.click(id) note('click:' .. id) end\n"
    "function G.iclose(id) note('iclose:' .. id) end\n";

// SetUp only prepares settings. The boot waits for start(), so that each test can configure the
// SDK first.
class XToponTest : public platformtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    settings["toponAppId"] = "a5f0e1d2c3b4a5";
    settings["toponAppKey"] = "0123456789abcdef0123456789abcdef";
  }
  void TearDown() override {
    // Drained first, so that no report is still under way on the SDK's thread while the game is
    // taken down. sdk is null if the test ended before start() created it.
    if (sdk) sdk->drain();
    AdSdk::setCurrent(nullptr);
    PlatformTest::TearDown();
  }
  // Installs the stand-in with zero latency (unless the settings say otherwise) and boots.
  void start(nlohmann::json ads = nlohmann::json::object()) {
    if (!ads.contains("loadLatencyMs")) ads["loadLatencyMs"] = 0;
    if (!ads.contains("showLatencyMs")) ads["showLatencyMs"] = 0;
    sdk = std::make_shared<SimulatedAdSdk>(ads);
    // Made current before the boot, so the SDK is already in place for anything the game does from
    // its first step on.
    AdSdk::setCurrent(sdk);
    bootWith(kCallbacks);
  }
  // Lets the SDK report everything due, then runs `n` frames.
  void settle(int n = 1) {
    // Delivers nothing by itself: it only gets the reports into the queue. With n = 1 a single
    // notification reaches the script, so a test that expects more, or wants to rule out another,
    // passes a higher n.
    sdk->drain();
    for (int i = 0; i < n; ++i) frame();
  }
  std::shared_ptr<SimulatedAdSdk> sdk;
};

TEST_F(XToponTest, LoadedVideoReachesTheScriptAndTheSdkSawTheBuildSettings) {
  lhtest::LogCapture log;
  start({{"loadLatencyMs", 500}});  // 15 frames at 30 fps
  lua("XToponWaper.initXAd('debug') XToponWaper.loadVideo('v1', 'G.loaded', 'G.failed')");
  settle(14);
  EXPECT_TRUE(XToponManager::existing()->isLoadingVidio());
  EXPECT_EQ(got(), "");
  settle();
  EXPECT_EQ(got(), "loaded:v1");
  EXPECT_FALSE(XToponManager::existing()->isLoadingVidio());
  lua("ready = XToponWaper.isReadyVideo('v1')");
  EXPECT_TRUE(rt().globalBool("ready"));

  EXPECT_TRUE(log.has("初始化topon广告---："));
  EXPECT_TRUE(log.has("load topon video广告---："));
  EXPECT_TRUE(log.has("Developer init video....unitid:v1"));
  EXPECT_TRUE(log.has("Developer callback onAdLoad_reward :v1 v1"));
  EXPECT_TRUE(log.has("3调用lua  关闭:False--v1"));
  EXPECT_TRUE(log.has("Developer isReady ?....v1"));
  EXPECT_TRUE(log.has("Developer isReady video....True"));

  auto init = traced("initSDK");
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0]["appId"], "a5f0e1d2c3b4a5");
  EXPECT_EQ(init[0]["appKeyGiven"], true);
  EXPECT_FALSE(init[0].dump().find("0123456789abcdef") != std::string::npos);
  EXPECT_EQ(traced("setLogDebug").at(0)["debug"], true);
  EXPECT_EQ(traced("setChannel").at(0)["channel"], "chan");
  EXPECT_EQ(traced("loadVideoAd").at(0)["placement"], "v1");
}

TEST_F(XToponTest, InitIsOnceButRepeatsTheDebugSetting) {
  start();
  // The argument 'debug' turns SDK logging on and 'release' turns it off. The second call skips
  // initSDK but still passes its own setting on.
  lua("XToponWaper.initXAd('debug') XToponWaper.initXAd('release')");
  EXPECT_EQ(traced("initSDK").size(), 1u);
  auto debug = traced("setLogDebug");
  ASSERT_EQ(debug.size(), 2u);
  EXPECT_EQ(debug[1]["debug"], false);
  EXPECT_FALSE(XToponManager::existing()->isDebug);
}

// The first load's paths name nothing; the second, made while the first is in flight, names
// real functions. Were it looked at, its functions would be called.
TEST_F(XToponTest, SecondLoadBeforeAnyNotificationIsDroppedWithItsPaths) {
  lhtest::LogCapture log;
  start({{"loadLatencyMs", 500}});  // the second load comes well before the SDK answers
  lua("XToponWaper.initXAd('') XToponWaper.loadVideo('v1', 'Nope.loaded', 'Nope.failed')\n"
      "XToponWaper.loadVideo('v1', 'G.loaded2', 'G.failed2')");
  EXPECT_EQ(traced("loadVideoAd").size(), 1u);
  settle(15);
  EXPECT_EQ(got(), "");
  EXPECT_TRUE(log.contains("XToponManager: no script function for the notification of v1"));
  EXPECT_EQ(XToponManager::existing()->notifications()->size(), 0u);
}

TEST_F(XToponTest, LaterLoadNamingAnotherCallbackLeavesTheFirstInForce) {
  start({{"placements", {{"bad", {{"fill", false}, {"errorCode", "3002"}}}}}});
  lua("XToponWaper.initXAd('') XToponWaper.loadVideo('v1', 'G.loaded', 'G.failed')");
  settle();
  lua("XToponWaper.loadVideo('v2', 'G.loaded2', 'G.failed2')");
  settle();
  lua("XToponWaper.loadVideo('bad', 'G.loaded2', 'G.failed2')");
  settle();
  // The v2 and bad loads named G.loaded2 and G.failed2, yet their results went to G.loaded and
  // G.failed from the first load. With the later paths in force this would read "loaded2:v2
  // failed2:bad:3002".
  EXPECT_EQ(got(), "loaded:v1 loaded:v2 failed:bad:3002");
}

TEST_F(XToponTest, SceneIdGoesToTheSdkAsScenarioUnlessDefaultEmptyOrAbsent) {
  start();
  lua("XToponWaper.initXAd('')");
  // arg is script source, quotes included, which lets nil be passed as well as strings. The
  // comparison with default is case-sensitive, so 'Default' goes through as a scenario of that
  // name.
  struct Case {
    const char* arg;
    const char* scenario;  // null: no extra map
  } cases[] = {{"'default'", nullptr},
               {"''", nullptr},
               {"nil", nullptr},
               {"'level3'", "level3"},
               {"'Default'", "Default"}};
  for (const auto& c : cases) {
    lua(std::string("XToponWaper.showVideo('v1', ") + c.arg +
        ", 'G.reward', 'G.close', 'G.click')");
    auto shows = traced("showAd");
    ASSERT_FALSE(shows.empty());
    // The trace keeps the shows of earlier cases, so only the last entry belongs to this one.
    const auto& last = shows.back();
    if (c.scenario) {
      ASSERT_TRUE(last.contains("extra")) << c.arg;
      EXPECT_EQ(last["extra"], nlohmann::json({{"Scenario", c.scenario}})) << c.arg;
    } else {
      EXPECT_FALSE(last.contains("extra")) << c.arg;
    }
  }
}

TEST_F(XToponTest, BannerShowsAtTheTopOnlyForExactlyTop) {
  lhtest::LogCapture log;
  start();
  lua("XToponWaper.initXAd('') XToponWaper.loadBannerAd('b1', 320, 50)");
  settle();
  lua("ok = XToponWaper.isBannerReady()");
  EXPECT_TRUE(rt().globalBool("ok"));
  auto load = traced("loadBannerAd").at(0);
  EXPECT_EQ(load["width"], 320);
  EXPECT_EQ(load["height"], 50);
  EXPECT_EQ(load["usesPixel"], true);
  for (auto [bType, where] : {std::pair{"top", "top"},
                              {"Top", "bottom"},
                              {"TOP", "bottom"},
                              {"bottom", "bottom"},
                              {"", "bottom"}}) {
    lua(std::string("XToponWaper.showBanner('b1', '") + bType + "')");
    // Asked after each show of the same banner, so each call has to move it, not only the first.
    EXPECT_EQ(sdk->bannerPosition("b1"), where) << bType;
  }
  EXPECT_TRUE(log.has("显示topon  banner广告---：b1 Top"));
  lua("XToponWaper.closeBanner('b1')");
  // An empty position means that the banner is not on screen.
  EXPECT_EQ(sdk->bannerPosition("b1"), "");
  lua("XToponWaper.removeBanner('b1') XToponWaper.setTopBannerPadding(12)");
  EXPECT_TRUE(log.has("移除topon  banner广告---：b1"));
  EXPECT_TRUE(log.has("topon banner广告 偏移---：12"));
  EXPECT_EQ(traced("cleanBannerAd").size(), 1u);
}

// Click, reward and close arrive together from the SDK's thread; they reach the script one
// per frame, in that order, each after that frame's update_lua and before its lateupdate_lua.
TEST_F(XToponTest, NotificationsOfOneFrameArriveOverFramesInOrderAndCloseSaysNoReward) {
  start({{"click", true}});
  lua("XToponWaper.initXAd('') XToponWaper.loadVideo('v1', 'G.loaded', 'G.failed')");
  settle();
  lua("got = {} calls = {}\n"
      "function note(s) got[#got+1] = s calls[#calls+1] = s end\n"
      "XToponWaper.showVideo('v1', 'level3', 'G.reward', 'G.close', 'G.click')");
  EXPECT_EQ(XToponManager::existing()->notifications()->size(), 0u);  // held for the next frame
  frame();
  EXPECT_EQ(got(), "click:v1");
  EXPECT_EQ(XToponManager::existing()->notifications()->size(), 2u);
  frame();
  frame();
  EXPECT_EQ(got(), "click:v1 reward:v1 close:v1:false");
  EXPECT_EQ(calls(), "u0.0333 click:v1 l u0.0333 reward:v1 l u0.0333 close:v1:false l");
}

TEST_F(XToponTest, NothingIsDeliveredBeforeInitAndClearInfoDropsQueueAndCallbacks) {
  start();
  // Loads work before initialisation; their notifications wait.
  lua("XToponWaper.loadVideo('v1', 'G.loaded', 'G.failed')");
  settle(2);
  EXPECT_EQ(got(), "");
  lua("XToponWaper.initXAd('')");
  frame();
  EXPECT_EQ(got(), "loaded:v1");

  auto m = XToponManager::existing();
  // Two loads answered in one frame: one is delivered, the other waits in the queue.
  lua("XToponWaper.loadInterstitialAd('i1', 'G.loaded2', 'G.failed')\n"
      "XToponWaper.loadInterstitialAd('i2', 'G.loaded2', 'G.failed')");
  frame();
  EXPECT_EQ(m->notifications()->size(), 1u);
  m->clearInfo();
  EXPECT_FALSE(m->isInitedAds);
  EXPECT_EQ(m->notifications()->size(), 0u);
  EXPECT_TRUE(m->isAddCallbackListener);
  lua("XToponWaper.initXAd('') XToponWaper.loadVideo('v1', 'G.loaded2', 'G.failed2')");
  settle();
  // The cleared fields took the new paths; the handlers were not registered a second time.
  EXPECT_EQ(got(), "loaded:v1 loaded2:i1 loaded2:v1");
  EXPECT_EQ(traced("initSDK").size(), 2u);
}

// A scenario per placement: loads and shows take their entries in turn, the last repeating.
TEST_F(XToponTest, ScenarioListsRehearseARetryAnEarlyCloseAndAFailedPlay) {
  lhtest::LogCapture log;
  start({{"placements",
          {{"v1",
            {{"fill", {false, true}},
             {"errorCode", {3002, "2001"}},
             {"play", {"close", "fail", "end"}},
             {"click", {false, false, true}}}}}}});
  lua("XToponWaper.initXAd('') XToponWaper.loadVideo('v1', 'G.loaded', 'G.failed')");
  settle(2);
  EXPECT_EQ(got(), "failed:v1:3002");
  const char* rounds[][2] = {
      {"close:v1:false", ""},                          // closed half-way: no reward
      {"", "Developer onAdVideoPlayFail_reward :v1"},  // failed while playing: no close
      {"click:v1 reward:v1 close:v1:false", ""},
      {"click:v1 reward:v1 close:v1:false", ""},  // the last entry repeats
  };
  for (const auto& [after, line] : rounds) {
    SCOPED_TRACE(after);
    lua("got = {} XToponWaper.loadVideo('v1', 'G.loaded', 'G.failed')");
    settle(2);
    EXPECT_EQ(got(), "loaded:v1");
    lua("got = {} XToponWaper.showVideo('v1', 'default', 'G.reward', 'G.close', 'G.click')");
    settle(4);
    EXPECT_EQ(got(), after);
    if (*line) {
      EXPECT_TRUE(log.contains(line));
    }
  }
  EXPECT_FALSE(log.contains("setting"));  // every entry was of the right kind
}

TEST_F(XToponTest, InterstitialShowsOnlyWhenReady) {
  start({{"placements", {{"i1", {{"click", false}}}}}});
  lua("XToponWaper.initXAd('') XToponWaper.showInterstitial('i1', 'G.iclose', 'G.click')");
  settle();
  // Nothing was loaded yet, so the request ends before the SDK's show call, and no close is
  // reported either.
  EXPECT_TRUE(traced("showInterstitialAd").empty());
  lua("XToponWaper.loadInterstitialAd('i1', 'G.loaded', 'G.failed')");
  settle();
  lua("XToponWaper.showInterstitial('i1', 'G.iclose', 'G.click')");
  // One frame is enough for the close. The second would bring out a click, which this placement's
  // settings turn off.
  settle(2);
  EXPECT_EQ(got(), "loaded:i1 iclose:i1");
  EXPECT_EQ(traced("showInterstitialAd").size(), 1u);
}

// The SDK reports from four threads at once while the main thread drains one per frame.
TEST_F(XToponTest, ConcurrentNotificationsAreNeitherLostNorReordered) {
  start();
  // Checks the order for each producer separately. The id "2:17" is item 17 of producer 2 and is
  // right only if 16 was the last one seen from it; a producer not seen yet counts as -1, so its
  // first item must be 0. Different producers may interleave freely.
  lua("seenBy = {}\n"
      "function G.count(id) local t, n = id:match('(%d+):(%d+)') t = tonumber(t) n = tonumber(n)\n"
      "  if (seenBy[t] or -1) + 1 ~= n then bad = (bad or 0) + 1 end\n"
      "  seenBy[t] = n total = (total or 0) + 1 end\n"
      "XToponWaper.initXAd('') XToponWaper.loadVideo('x', 'G.count', 'G.failed')");
  settle();  // the load itself counts once, as "x"
  lua("total = 0 bad = 0");
  auto n = XToponManager::existing()->notifications();
  // The load above stored G.count in this field. The copy lets the test queue its own events with
  // that callback, without going through the SDK.
  auto script = n->copy(&XToponCallbackFields::reward_loaded_callback);
  // Each delivery takes the queue's lock from inside the script call: were the lock held
  // across the call, this would deadlock (and ThreadSanitizer would name the double lock).
  std::atomic<int> sizedDuringCall{0};
  XToponCallback fn = [n, script, &sizedDuringCall](std::string id) {
    (void)n->size();
    ++sizedDuringCall;
    script(std::move(id));
  };
  constexpr int kThreads = 4, kEach = 2500;  // 10,000 in all
  std::atomic<int> finished{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        XToponCallbackObj e;
        e.placementId = std::to_string(t) + ":" + std::to_string(i);
        e.callback = fn;
        n->add(std::move(e), "test");
      }
      ++finished;
    });
  auto total = [] { return rt().doString("return total", "=t").integer().value_or(0); };
  int frames = 0;
  // Ends at the full count, or once all producers have finished and the queue is empty, so a lost
  // notification leads to a failed check and not to an endless loop. An empty queue alone is no
  // reason to stop, since a producer may just be slower than the frames.
  while (total() < kThreads * kEach && !(finished == kThreads && n->size() == 0)) {
    frame();
    ++frames;
  }
  for (auto& p : producers) p.join();
  EXPECT_EQ(rt().doString("return total", "=t").integer(), kThreads * kEach);
  EXPECT_EQ(rt().doString("return bad", "=t").integer(), 0);
  // Frames that found the queue empty count as well, so the number may exceed 10,000 but not fall
  // below it.
  EXPECT_GE(frames, kThreads * kEach);  // one per frame
  // Equal to the number of events only if each callback ran exactly once and got past the size()
  // call.
  EXPECT_EQ(sizedDuringCall.load(), kThreads * kEach);
}

}  // namespace
