/*
 * Tests listener callbacks that arrive on threads other than the host's. One test goes through
 * CallNativeUtil and a TestActivity: it takes the listeners out of the recorded calls, fires them
 * on the activity's thread and compares values, threads and log lines. The other calls a single
 * listener directly from four threads while the main thread keeps replacing a different slot.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/CallNativeUtil.h"
#include "platform/CustCallbackListener.h"
#include "tests/platform/ActivityTestSupport.h"
#include "tests/platform/TestActivity.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::CallNativeUtil;
using platform::CustCallbackListener;
using platform::TestActivity;

// Values and threads grow together under the mutex, so equal indexes describe the same callback.
struct Seen {
  std::mutex mutex;
  std::vector<std::string> values;
  std::vector<std::thread::id> threads;

  void add(std::string v) {
    std::lock_guard lock(mutex);
    values.push_back(std::move(v));
    threads.push_back(std::this_thread::get_id());
  }
};

TEST(ThreadedListenerTest, NativeCallbacksRunTheirSlotOnTheNativeThread) {
  lhtest::LogCapture log;
  auto activity = std::make_shared<TestActivity>();
  platformtest::CurrentActivity current(activity);
  auto seen = std::make_shared<Seen>();
  {
    CallNativeUtil util;
    util.miLogin([seen](const std::string& uid, const std::string& session) {
      seen->add("login:" + uid + "," + session);
    });
    util.ovmAdShow(
        "tag", [seen](const std::string& a) { seen->add("reward:" + a); },
        [seen](const std::string& a, const std::string& r) { seen->add("close:" + a + "," + r); },
        [seen](const std::string& a) { seen->add("click:" + a); });
  }  // the host keeps nothing; the native side's references are enough
  // The tag is argument 0 of the show call, so reward, close and click are 1, 2 and 3. Click is
  // fired first to show that the order of firing decides, not the order of the arguments.
  activity->fireCallback_2(activity->listener("vor_mi_login", 0), "u1", "s1");
  activity->fireCallback_1(activity->listener("vor_ovm_ad_show", 3), "ad");
  activity->fireCallback_1(activity->listener("vor_ovm_ad_show", 1), "ad");
  activity->fireCallback_2(activity->listener("vor_ovm_ad_show", 2), "ad", "true");
  // Everything fired must have run before the test reads the lists below, which it does without
  // taking the lock.
  activity->drain();

  EXPECT_EQ(seen->values,
            (std::vector<std::string>{"login:u1,s1", "click:ad", "reward:ad", "close:ad,true"}));
  for (auto id : seen->threads) {
    EXPECT_EQ(id, activity->nativeThreadId());
    EXPECT_NE(id, std::this_thread::get_id());
  }
  // The two-string line ends with both arguments run together: "u1" and "s1" give "u1s1".
  EXPECT_TRUE(log.has("MiSDKDemo, 小米 ，，java回掉C# 2:u1s1"));
  EXPECT_TRUE(log.has("MiSDKDemo, 小米 ，java回掉C# 1:"));
  EXPECT_TRUE(log.has("MiSDKDemo, 小米 ，，java回掉C# 2:adtrue"));
}

// A click slot may fire again and again, from several native threads at once, while the
// host sets other slots of the same listener.
TEST(ThreadedListenerTest, ConcurrentCallsOfOneListenerAreSafe) {
  lhtest::LogCapture log;
  auto listener = std::make_shared<CustCallbackListener>();
  std::atomic<int> clicks{0};
  std::atomic<int> closes{0};
  // The one-string action answers miCallback_1 and the two-string action miCallback_2, so
  // replacing the latter below must not lose a click.
  listener->setAction([&](const std::string&) { ++clicks; });
  std::vector<std::thread> natives;
  for (int t = 0; t < 4; ++t)
    natives.emplace_back([listener] {
      for (int i = 0; i < 250; ++i) listener->miCallback_1("ad");
    });
  for (int i = 0; i < 100; ++i)
    listener->setAction([&](const std::string&, const std::string&) { ++closes; });
  // Called by the thread that set the slot, after its last replacement, so exactly one close is
  // counted.
  listener->miCallback_2("ad", "false");
  // The threads use counters local to this test, so they must end before the totals are read: 4 *
  // 250 = 1000 clicks.
  for (auto& t : natives) t.join();
  EXPECT_EQ(clicks.load(), 1000);
  EXPECT_EQ(closes.load(), 1);
  // One line per callback: 1000 clicks and one close.
  EXPECT_EQ(log.lines().size(), 1001u);
}

}  // namespace
