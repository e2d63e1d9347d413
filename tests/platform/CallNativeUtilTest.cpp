/*
 * Tests the gateway CallNativeUtil against a TestActivity that records calls and gives scripted
 * replies. The fixture makes that activity current, and the gateway looks the current one up again
 * on each call. A test therefore sets replies with answer() or answerWith(), runs an operation,
 * and then reads calls() or listener() to see what was sent. Debug lines land in a vector of the
 * fixture, while the engine log is watched separately through LogCapture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "host/AppConst.h"
#include "platform/ActivityError.h"
#include "platform/CallNativeUtil.h"
#include "platform/CustLocaleInfo.h"
#include "tests/platform/ActivityTestSupport.h"
#include "tests/platform/TestActivity.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::ActivityError;
using platform::ActivityValue;
using platform::CallNativeUtil;
using platform::CustCallbackListener;
using platform::TestActivity;
using platformtest::show;

// Member order matters. The activity exists before the guard that makes it current, and
// debugLines_ exists before util_, whose callback writes into it. Destruction runs backwards, so
// util_ goes before the vector and the previously current activity is restored before activity_ is
// released.
class CallNativeUtilTest : public ::testing::Test {
 protected:
  CallNativeUtilTest()
      : activity_(std::make_shared<TestActivity>()),
        current_(activity_),
        util_([this](std::string_view line) { debugLines_.emplace_back(line); }) {
    // A parsable reply for tests that script none of their own; the process instance test gets its
    // "CN" from here.
    activity_->answer("vor_getinfo", std::string(R"({"countryCode":"CN","languageCode":"zh"})"));
  }

  std::shared_ptr<TestActivity> activity_;
  platformtest::CurrentActivity current_;
  std::vector<std::string> debugLines_;
  CallNativeUtil util_;
};

// `args` holds the expected arguments as show() prints them. A listener appears there only as
// "listener"; which action it carries is checked through SlotCase.
struct RouteCase {
  const char* operation;
  std::function<void(CallNativeUtil&)> run;
  const char* method;
  std::vector<std::string> args;
};

TEST_F(CallNativeUtilTest, EachOperationCallsItsMethodWithItsArgumentsInOrder) {
  const auto noop = [] {};
  const auto noop1 = [](const std::string&) {};
  const auto noop2 = [](const std::string&, const std::string&) {};
  const std::vector<RouteCase> cases = {
      {"getLocaleInfo", [](auto& u) { u.getLocaleInfo(); }, "vor_getinfo", {}},
      {"getCountryCode", [](auto& u) { u.getCountryCode(); }, "vor_getinfo", {}},
      {"getBundleVersionCore",
       [](auto& u) { u.getBundleVersionCore(); },
       "vor_get_bundleversioncode",
       {}},
      {"canOpenURL",
       [](auto& u) { u.canOpenURL("com.tencent.mobileqq"); },
       "isInstallApp",
       {"String:com.tencent.mobileqq"}},
      {"isRootSystem", [](auto& u) { u.isRootSystem(); }, "isRootSystem", {}},
      {"restartApp", [](auto& u) { u.restartApp(); }, "restartApp", {}},
      {"setVibrator",
       [](auto& u) { u.setVibrator(-7); },
       "vor_call_android_set_vibrator",
       {"int:-7"}},
      {"joinQGroup",
       [](auto& u) { u.joinQGroup("123456", "k3y"); },
       "vor_call_android_join_q_group",
       {"String:123456", "String:k3y"}},
      {"tdRegisterEvent",
       [](auto& u) { u.tdRegisterEvent("acc1"); },
       "vor_call_android_td_event_register",
       {"String:acc1"}},
      {"tdLoginEvent",
       [](auto& u) { u.tdLoginEvent("acc2"); },
       "vor_call_android_td_event_login",
       {"String:acc2"}},
      {"tdCreateRoleEvent",
       [](auto& u) { u.tdCreateRoleEvent("hero"); },
       "vor_call_android_td_event_createrole",
       {"String:hero"}},
      {"tdCustomEvent",
       [](auto& u) { u.tdCustomEvent("level_up"); },
       "vor_call_android_td_event_custom",
       {"String:level_up"}},
      {"miUserAgreed", [](auto& u) { u.miUserAgreed(); }, "vor_mi_useragreed", {}},
      {"miLogin", [&](auto& u) { u.miLogin(noop2); }, "vor_mi_login", {"listener"}},
      {"miExit", [](auto& u) { u.miExit(); }, "vor_mi_exit", {}},
      {"ovmAdInit",
       [&](auto& u) { u.ovmAdInit("st", noop); },
       "vor_ovm_ad_init",
       {"String:st", "listener"}},
      {"ovmAdLoad",
       [&](auto& u) { u.ovmAdLoad("tag9", "user3", noop1, noop2); },
       "vor_ovm_ad_load",
       {"String:tag9", "String:user3", "listener", "listener"}},
      {"ovmAdIsReady", [](auto& u) { u.ovmAdIsReady(); }, "vor_ovm_ad_isReady", {}},
      {"ovmAdShow",
       [&](auto& u) { u.ovmAdShow("tag9", noop1, noop2, noop1); },
       "vor_ovm_ad_show",
       {"String:tag9", "listener", "listener", "listener"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    // Recorded calls pile up across rows, so the list is emptied first and a size of 1 means this
    // operation made exactly one call.
    activity_->clearCalls();
    ASSERT_NO_THROW(c.run(util_));
    auto calls = activity_->calls();
    // Stops the test before calls[0] is read from an empty list.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, c.method);
    EXPECT_EQ(show(calls[0].args), c.args);
  }
}

// Which listener argument carries which action, and that every other slot of that listener
// stays empty (the native side calling it gets an error line, not someone else's action).
struct SlotCase {
  const char* name;
  std::function<void(CallNativeUtil&, std::vector<std::string>&)> run;
  const char* method;
  // Position in the whole argument list, not among the listeners: vor_ovm_ad_load has two texts at
  // 0 and 1, so its listeners sit at 2 and 3.
  std::size_t argIndex;
  int slot;  // 0: miCallback, 1: miCallback_1, 2: miCallback_2
  std::string expected;
};

// Fires one callback with fixed texts, which makes the trace predictable: slot 2 on an action
// tagged "close" gives "close:ad7,x9", slot 1 on one tagged "click" gives "click:ad7".
void fireSlot(CustCallbackListener& l, int slot) {
  if (slot == 0) l.miCallback();
  if (slot == 1) l.miCallback_1("ad7");
  if (slot == 2) l.miCallback_2("ad7", "x9");
}

TEST_F(CallNativeUtilTest, ListenersCarryTheirActionInTheRightSlotOnly) {
  using Trace = std::vector<std::string>;
  // The returned action outlives this helper, so it copies the tag, but it only refers to the
  // trace. The trace has to be alive whenever the listener is fired.
  auto one = [](Trace& t, std::string tag) {
    return [&t, tag](const std::string& s) { t.push_back(tag + ":" + s); };
  };
  auto two = [](Trace& t, std::string tag) {
    return [&t, tag](const std::string& a, const std::string& b) {
      t.push_back(tag + ":" + a + "," + b);
    };
  };
  // Shared by two rows that differ in argIndex and slot, so the same request is examined once for
  // its loaded listener and once for its failed one.
  auto load = [=](CallNativeUtil& u, Trace& t) {
    u.ovmAdLoad("tag", "user", one(t, "loaded"), two(t, "failed"));
  };
  auto showAd = [=](CallNativeUtil& u, Trace& t) {
    u.ovmAdShow("tag", one(t, "reward"), two(t, "close"), one(t, "click"));
  };
  const std::vector<SlotCase> cases = {
      {"login", [=](auto& u, Trace& t) { u.miLogin(two(t, "login")); }, "vor_mi_login", 0, 2,
       "login:ad7,x9"},
      {"ad init", [](auto& u, Trace& t) { u.ovmAdInit("s", [&t] { t.push_back("ready"); }); },
       "vor_ovm_ad_init", 1, 0, "ready"},
      {"ad loaded", load, "vor_ovm_ad_load", 2, 1, "loaded:ad7"},
      {"ad load failed", load, "vor_ovm_ad_load", 3, 2, "failed:ad7,x9"},
      {"ad reward", showAd, "vor_ovm_ad_show", 1, 1, "reward:ad7"},
      {"ad close", showAd, "vor_ovm_ad_show", 2, 2, "close:ad7,x9"},
      {"ad click", showAd, "vor_ovm_ad_show", 3, 1, "click:ad7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Trace trace;
    c.run(util_, trace);
    // Calls are not cleared between rows, so this relies on listener() answering from the latest
    // call of the method. The second load row would otherwise fire an action that refers to the
    // trace of the first row, which is already destroyed.
    auto listener = activity_->listener(c.method, c.argIndex);
    ASSERT_NE(listener, nullptr);
    // Opened after the request, so the errors counted below come from firing the listener and not
    // from making the call.
    lhtest::LogCapture log;
    for (int other = 0; other < 3; ++other)
      if (other != c.slot) fireSlot(*listener, other);
    // Two of the three slots are wrong ones. Neither may reach the trace, and each has to write
    // one error line, hence the 2 below.
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 2u);
    fireSlot(*listener, c.slot);
    EXPECT_EQ(trace, std::vector<std::string>{c.expected});
  }
}

TEST_F(CallNativeUtilTest, EveryRequestGetsListenersOfItsOwn) {
  std::vector<std::string> trace;
  util_.ovmAdLoad(
      "a", "u", [&](const std::string& s) { trace.push_back("first:" + s); },
      [](const std::string&, const std::string&) {});
  // Index 2 is the loaded listener, after tag and user. It has to be fetched before the second
  // load, because listener() then gives the newer object.
  auto first = activity_->listener("vor_ovm_ad_load", 2);
  util_.ovmAdLoad(
      "b", "u", [&](const std::string& s) { trace.push_back("second:" + s); },
      [](const std::string&, const std::string&) {});
  auto second = activity_->listener("vor_ovm_ad_load", 2);
  ASSERT_NE(first, second);
  // The older listener is fired after the second request and again after the newer one, which
  // shows that a later load does not rebind an earlier listener.
  first->miCallback_1("a");
  second->miCallback_1("b");
  first->miCallback_1("a");  // a listener may be called again
  EXPECT_EQ(trace, (std::vector<std::string>{"first:a", "second:b", "first:a"}));
}

TEST_F(CallNativeUtilTest, AnswersComeBackTyped) {
  activity_->answer("vor_getinfo", std::string("locale text"));
  activity_->answer("vor_get_bundleversioncode", std::string("20417"));
  // The reply depends on the argument, so the same handler yields true for the first package name
  // below and false for the second. This also proves that the name reaches the native side.
  activity_->answerWith("isInstallApp", [](std::vector<ActivityValue>& args) -> ActivityValue {
    return std::get<std::string>(args[0]) == "com.tencent.mobileqq";
  });
  activity_->answer("isRootSystem", true);
  activity_->answer("vor_ovm_ad_isReady", true);

  EXPECT_EQ(util_.getLocaleInfo(), "locale text");
  EXPECT_EQ(util_.getBundleVersionCore(), "20417");
  EXPECT_TRUE(util_.canOpenURL("com.tencent.mobileqq"));
  EXPECT_FALSE(util_.canOpenURL("com.tencent.mm"));
  EXPECT_TRUE(util_.isRootSystem());
  EXPECT_TRUE(util_.ovmAdIsReady());
  // Repeating the reads with the opposite reply rules out a constant or remembered result.
  activity_->answer("isRootSystem", false);
  activity_->answer("vor_ovm_ad_isReady", false);
  EXPECT_FALSE(util_.isRootSystem());
  EXPECT_FALSE(util_.ovmAdIsReady());
}

struct WrongAnswerCase {
  const char* method;
  ActivityValue answer;
  std::function<void(CallNativeUtil&)> run;
  std::string message;
};

// The kind of an answer is checked strictly and nothing is converted: the text "true" is no
// boolean for isRootSystem, and the number 1 is none for canOpenURL. The message names the method,
// the kind received and the kind expected.
TEST_F(CallNativeUtilTest, AnAnswerOfAnotherKindIsAClearError) {
  const std::vector<WrongAnswerCase> cases = {
      {"vor_getinfo", std::int32_t{3}, [](auto& u) { u.getLocaleInfo(); },
       "vor_getinfo answered int where String was expected"},
      {"vor_get_bundleversioncode", ActivityValue{}, [](auto& u) { u.getBundleVersionCore(); },
       "vor_get_bundleversioncode answered void where String was expected"},
      {"isRootSystem", std::string("true"), [](auto& u) { u.isRootSystem(); },
       "isRootSystem answered String where boolean was expected"},
      {"isInstallApp", std::int32_t{1}, [](auto& u) { u.canOpenURL("x"); },
       "isInstallApp answered int where boolean was expected"},
      {"vor_ovm_ad_isReady", ActivityValue{}, [](auto& u) { u.ovmAdIsReady(); },
       "vor_ovm_ad_isReady answered void where boolean was expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    // The method stays served and only the kind of its reply is off, so the error arises when the
    // answer is read, not when the method is looked up.
    activity_->answer(c.method, c.answer);
    try {
      c.run(util_);
      ADD_FAILURE() << "no error";
    } catch (const ActivityError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST_F(CallNativeUtilTest, FailuresOfTheNativeCallReachTheCaller) {
  // The lookup now fails inside the activity, and miExit has to let that error through even though
  // it expects no answer.
  activity_->remove("vor_mi_exit");
  try {
    util_.miExit();
    ADD_FAILURE() << "no error";
  } catch (const ActivityError& e) {
    EXPECT_EQ(std::string(e.what()), "no method vor_mi_exit() on the activity");
  }

  activity_->answerWith("vor_call_android_set_vibrator",
                        [](std::vector<ActivityValue>&) -> ActivityValue {
                          // An exception thrown by the handler itself has to reach the caller with
                          // its text intact.
                          throw std::runtime_error("vibrator busy");
                        });
  try {
    util_.setVibrator(1);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "vibrator busy");
  }
}

TEST_F(CallNativeUtilTest, WithoutAnActivityEveryNativeOperationFails) {
  // A nested guard: it puts the fixture's activity aside, and its destructor puts that activity
  // back before the fixture is torn down.
  platformtest::CurrentActivity none(nullptr);
  EXPECT_THROW(util_.getCountryCode(), ActivityError);
  EXPECT_THROW(util_.setVibrator(2), ActivityError);
  // Together with the two lines above this covers an operation that reads an answer, a plain
  // action and one that passes a callback. None of them may quietly do nothing.
  EXPECT_THROW(util_.miLogin([](const std::string&, const std::string&) {}), ActivityError);
  try {
    util_.ovmAdIsReady();
    ADD_FAILURE() << "no error";
  } catch (const ActivityError& e) {
    EXPECT_EQ(std::string(e.what()), "no current activity");
  }
}

TEST_F(CallNativeUtilTest, EachCallFetchesTheCurrentActivityAgain) {
  auto other = std::make_shared<TestActivity>();
  other->answer("vor_get_bundleversioncode", std::string("2"));
  activity_->answer("vor_get_bundleversioncode", std::string("1"));
  EXPECT_EQ(util_.getBundleVersionCore(), "1");
  {
    // Leaving the block makes activity_ current again. The same util_ therefore reads 1, then 2,
    // then 1, which would fail if it kept the activity from an earlier call.
    platformtest::CurrentActivity swapped(other);
    EXPECT_EQ(util_.getBundleVersionCore(), "2");
  }
  EXPECT_EQ(util_.getBundleVersionCore(), "1");
}

TEST_F(CallNativeUtilTest, CountryCodeComesFromTheLocaleJson) {
  // The keys stand in the opposite order to the fixture's reply, so the country has to be found by
  // key and not by position.
  activity_->answer("vor_getinfo", std::string(R"({"languageCode":"en","countryCode":"VG"})"));
  EXPECT_EQ(util_.getCountryCode(), "VG");
  activity_->answer("vor_getinfo", std::string("zh-CN"));
  // getCountryCode parses the reply, so text that is not JSON throws here, whereas getLocaleInfo
  // hands such text back unchanged.
  EXPECT_THROW(util_.getCountryCode(), platform::CustLocaleInfo::FormatError);
}

TEST_F(CallNativeUtilTest, DebugLinesAroundTheLocaleAndVersionCalls) {
  // The handlers write into the same vector as the debug callback, so its order shows when each
  // line was written: the locale line before the native call, the version line after it because it
  // contains the answer 77.
  activity_->answerWith("vor_getinfo", [this](std::vector<ActivityValue>&) -> ActivityValue {
    debugLines_.push_back("<vor_getinfo>");
    // An object without keys: getCountryCode has to get through it without throwing, or the test
    // ends here.
    return std::string("{}");
  });
  activity_->answerWith("vor_get_bundleversioncode",
                        [this](std::vector<ActivityValue>&) -> ActivityValue {
                          debugLines_.push_back("<vor_get_bundleversioncode>");
                          return std::string("77");
                        });
  lhtest::LogCapture log;
  util_.getCountryCode();
  util_.getBundleVersionCore();
  EXPECT_EQ(debugLines_,
            (std::vector<std::string>{"调用获取区域方法", "<vor_getinfo>",
                                      "<vor_get_bundleversioncode>", "bundleversioncore：77"}));
  EXPECT_TRUE(log.lines().empty()) << "debug lines must not go to the engine log";

  CallNativeUtil quiet{CallNativeUtil::DebugLog{}};  // none wired: nothing is written anywhere
  quiet.getLocaleInfo();
  quiet.getBundleVersionCore();
  EXPECT_TRUE(log.lines().empty());
}

// The instance the boot and the update use is the persistent component, and its debug lines
// go to the switchable debug log: written while debugging is on, not while it is off.
TEST_F(CallNativeUtilTest, ProcessInstanceIsAPersistentComponentOnTheSwitchableDebugLog) {
  // Engine, scenes and AppConst are shared by the whole process, so the test resets them before
  // use and the engine and AppConst again at the end.
  engine::Engine::reset();
  engine::SceneManager::setBuildList({""});
  engine::SceneManager::registerBuiltinScene(0, R"({"objects": [{"name": "A"}]})");
  AppConst::reset();
  activity_->answer("vor_get_bundleversioncode", std::string("20417"));

  auto util = CallNativeUtil::Instance();
  ASSERT_NE(util, nullptr);
  EXPECT_EQ(util->gameObject()->name(), "_sm_dont_CallNativeUtil");
  // Getting the same pointer back after a scene load and one frame step is the proof that the
  // component outlives the change of scene.
  ASSERT_TRUE(engine::SceneManager::loadScene(0));
  engine::Engine::instance().step(1.0 / 30);
  EXPECT_EQ(CallNativeUtil::Instance(), util);

  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "debugging on" : "debugging off");
    // Flipped while the instance already exists, so the flag has to be looked at when a line is
    // written and not just at construction.
    AppConst::isCanLog = on;
    lhtest::LogCapture log;
    EXPECT_EQ(CallNativeUtil::Instance()->getCountryCode(), "CN");
    EXPECT_EQ(CallNativeUtil::Instance()->getBundleVersionCore(), "20417");
    EXPECT_EQ(log.has("调用获取区域方法"), on);
    EXPECT_EQ(log.has("bundleversioncore：20417"), on);
  }
  AppConst::reset();
  engine::Engine::reset();
}

TEST_F(CallNativeUtilTest, AdLoadWritesItsEngineLineBeforeTheCall) {
  lhtest::LogCapture log;
  bool loggedFirst = false;
  activity_->answerWith("vor_ovm_ad_load", [&](std::vector<ActivityValue>&) -> ActivityValue {
    // Sampled inside the handler, at the moment of the native call; a check after ovmAdLoad
    // returned could not tell which came first.
    loggedFirst = log.has(" ovm CallNativeUtil ovmAdLoad");
    return {};
  });
  util_.ovmAdLoad(
      "t", "u", [](const std::string&) {}, [](const std::string&, const std::string&) {});
  EXPECT_TRUE(loggedFirst);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(CallNativeUtilTest, KeyChainAnswersEmptyAndNeverCallsTheActivity) {
  platformtest::CurrentActivity none(nullptr);  // would make any native call throw
  EXPECT_NO_THROW(util_.saveKeyChain("secret"));
  // Saving keeps nothing: the read straight after the save gives the same as the read after the
  // delete.
  EXPECT_EQ(util_.getKeyChain(), "");
  EXPECT_NO_THROW(util_.deleteKeyChain());
  EXPECT_EQ(util_.getKeyChain(), "");
  EXPECT_TRUE(activity_->calls().empty());
}

}  // namespace
