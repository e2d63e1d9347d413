#include <gtest/gtest.h>

#include <memory>

#include "platform/Activity.h"
#include "platform/DesktopActivity.h"
#include "platform/store/StoreBindings.h"
#include "platform/store/XMiManager.h"
#include "platform/store/XVivoManager.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/platform/TestActivity.h"

namespace {

// The ad callbacks sit in a table and are passed by dotted name, so 'G.loaded' has to be resolved
// through G. onMiLogin joins all its arguments, so an extra one would show in the note.
const char* kCallbacks =
    "G = {}\n"
    "function G.loaded(id) note('loaded:' .. id) end\n"
    "function G.failed(id, code) note('failed:' .. id .. ':' .. code) end\n"
    "function G.reward(id) note('reward:' .. id) end\n"
    "function G.close(id, r) note('close:' .. id .. ':' .. r) end\n"
    "function G.click(id) note('click:' .. id) end\n"
    "function onMiLogin(...) note('mi:' .. table.concat({...}, ',')) end\n";

class StoreChannelTest : public platformtest::PlatformTest {
 protected:
  void SetUp() override { PlatformTest::SetUp(); }
  void start() {
    bootWith(kCallbacks);
    // Read after booting, when the current activity is in place; the cast gives null if it is of
    // another type, and the assertion then stops start().
    activity = std::dynamic_pointer_cast<platform::DesktopActivity>(platform::Activity::current());
    ASSERT_TRUE(activity);
  }
  // The activity's thread answers, then the queue runs one record per frame.
  void settle(int frames = 4) {
    activity->drain();
    for (int i = 0; i < frames; ++i) frame();
  }
  std::shared_ptr<platform::DesktopActivity> activity;
};

TEST_F(StoreChannelTest, MiLoadBeforeInitCompletesIsRefusedOnceWithNoCallback) {
  lhtest::LogCapture log;
  start();
  auto native = std::make_shared<platform::TestActivity>();
  platform::Activity::setCurrent(native);
  lua("XMiWaper.miAdInit('s') XMiWaper.miAdLoad('tag', 'user', 'G.loaded', 'G.failed')");
  native->drain();
  frame();
  EXPECT_EQ(got(), "");
  int refused = 0;
  for (const auto& l : log.lines()) refused += l.text == " 没有初始化";
  EXPECT_EQ(refused, 1);
  EXPECT_FALSE(log.has(" ovm CallNativeUtil ovmAdLoad"));
  EXPECT_FALSE(XMiManager::existing()->inited());

  // The native side reports ready from its own thread; now loads go through.
  native->fireCallback(native->listener("vor_ovm_ad_init", 1));
  EXPECT_FALSE(XMiManager::existing()->inited());  // a deterministic run: next frame
  frame();
  EXPECT_TRUE(XMiManager::existing()->inited());
  lua("XMiWaper.miAdLoad('tag', 'user', 'G.loaded', 'G.failed')");
  EXPECT_TRUE(log.has(" ovm CallNativeUtil ovmAdLoad"));
  native->fireCallback_1(native->listener("vor_ovm_ad_load", 2), "tag");
  native->drain();
  frame();
  EXPECT_EQ(got(), "loaded:tag");
}

TEST_F(StoreChannelTest, VivoLoadWithoutInitIsForwardedAndShowReportsInOrder) {
  // Makes the simulated show report a click as well, ahead of the reward and the close.
  settings["adClicked"] = true;
  start();
  // Vivo counts as initialised without any init call, so its load is forwarded where Mi's was
  // refused.
  EXPECT_TRUE(XVivoManager::Instance()->inited());
  lua("ready0 = XVivoWaper.vivoAdIsReady('tag')\n"
      "XVivoWaper.vivoAdLoad('tag', 'user', 'G.loaded', 'G.failed')");
  settle();
  lua("ready1 = XVivoWaper.vivoAdIsReady('tag')\n"
      "XVivoWaper.vivoAdShow('tag', 'G.reward', 'G.close', 'G.click')");
  activity->drain();
  frame();
  EXPECT_EQ(got(), "loaded:tag click:tag");  // one record per frame
  settle(3);
  EXPECT_EQ(got(), "loaded:tag click:tag reward:tag close:tag:true");
  EXPECT_FALSE(rt().globalBool("ready0"));
  EXPECT_TRUE(rt().globalBool("ready1"));
  auto shows = traced("vor_ovm_ad_show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0]["sdk"], "activity");
  // Listeners cannot be written as JSON, so the trace holds the word "listener" in their places.
  EXPECT_EQ(shows[0]["args"], nlohmann::json({"tag", "listener", "listener", "listener"}));
}

TEST_F(StoreChannelTest, MiLoginGivesOnlyTheUidAndFailuresCarryTheCode) {
  settings["miUid"] = "mi-42";
  settings["miSession"] = "secret-session";
  settings["adLoadFails"] = true;
  settings["adFailCode"] = "-300";
  start();
  lua("XMiWaper.miUserAgreed() XMiWaper.miLogin(onMiLogin) XMiWaper.miAdInit('s')");
  settle();
  // Only the uid reaches the script; the session set above would appear after a comma.
  EXPECT_EQ(got(), "mi:mi-42");
  EXPECT_TRUE(XMiManager::existing()->inited());
  lua("XMiWaper.miAdLoad('tag', 'user', 'G.loaded', 'G.failed') XMiWaper.miExit()");
  settle();
  // The configured code is passed on as text after the tag, and the loaded callback stays silent.
  EXPECT_EQ(got(), "mi:mi-42 failed:tag:-300");
  EXPECT_EQ(traced("vor_mi_useragreed").size(), 1u);
  EXPECT_EQ(traced("vor_mi_exit").size(), 1u);
  EXPECT_EQ(traced("vor_ovm_ad_load").at(0)["args"],
            nlohmann::json({"tag", "user", "listener", "listener"}));
}

}  // namespace
