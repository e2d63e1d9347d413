#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/ActivityStandIns.h"
#include "platform/CallNativeUtil.h"
#include "platform/CustCallbackListener.h"
#include "platform/CustLocaleInfo.h"
#include "platform/DesktopActivity.h"
#include "platform/NativeContract.h"
#include "tests/platform/ActivityTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using nlohmann::json;
using platform::CallNativeUtil;
using platform::DesktopActivity;
using platformtest::show;

// A desktop activity made current, with the gateway that calls it.
class DesktopActivityTest : public ::testing::Test {
 protected:
  void start(const json& settings) {
    // The old guard has to go before the new one is made. Otherwise the new guard would take over
    // first, and destroying the old one afterwards would make the activity from before the test
    // current again, leaving the new activity unused by util_.
    current_.reset();
    activity_ = std::make_shared<DesktopActivity>(settings);
    current_ = std::make_unique<platformtest::CurrentActivity>(activity_);
  }

  // Records what listener actions saw and on which thread.
  struct Trace {
    // Guards both vectors: add() runs on the activity's thread while take() runs on the test's.
    std::mutex mutex;
    std::vector<std::string> values;
    std::vector<std::thread::id> threads;

    void add(std::string v) {
      std::lock_guard lock(mutex);
      values.push_back(std::move(v));
      threads.push_back(std::this_thread::get_id());
    }
    // Empties `values`, so the next check sees only newer entries. `threads` is left to grow, so a
    // loop over it at the end of a test covers the actions of earlier steps too.
    std::vector<std::string> take() {
      std::lock_guard lock(mutex);
      return std::exchange(values, {});
    }
  };

  // Each action writes its own name before its arguments, so one trace shows both which listener
  // fired and in what order.
  void load(const std::string& tag) {
    util_.ovmAdLoad(
        tag, "player1", [this](const std::string& a) { trace_.add("loaded:" + a); },
        [this](const std::string& a, const std::string& c) {
          trace_.add("failed:" + a + "," + c);
        });
  }
  void showAd(const std::string& tag) {
    util_.ovmAdShow(
        tag, [this](const std::string& a) { trace_.add("reward:" + a); },
        [this](const std::string& a, const std::string& r) { trace_.add("close:" + a + "," + r); },
        [this](const std::string& a) { trace_.add("click:" + a); });
  }

  // Declared first and so destroyed last: the listener actions hold `this` and write here from the
  // activity's thread.
  Trace trace_;
  CallNativeUtil util_;
  std::shared_ptr<DesktopActivity> activity_;
  // Held by pointer because the guard cannot be copied or assigned, yet start() has to end one and
  // begin another.
  std::unique_ptr<platformtest::CurrentActivity> current_;
};

TEST_F(DesktopActivityTest, AnswersFromTheAppSettings) {
  start(json::parse(R"({"countryCode":"VG","languageCode":"en","bundleVersionCode":20417,
                         "installedApps":["com.tencent.mobileqq"],"rooted":true})"));
  EXPECT_EQ(util_.getCountryCode(), "VG");
  EXPECT_EQ(platform::CustLocaleInfo::fromJson(util_.getLocaleInfo()),
            (platform::CustLocaleInfo{"VG", "en"}));
  // The setting is a number, but the answer has to be text, as the gateway accepts only a String
  // here.
  EXPECT_EQ(util_.getBundleVersionCore(), "20417");
  EXPECT_TRUE(util_.canOpenURL("com.tencent.mobileqq"));
  EXPECT_FALSE(util_.canOpenURL("com.tencent.mm"));
  EXPECT_TRUE(util_.isRootSystem());
  EXPECT_FALSE(util_.ovmAdIsReady());
}

TEST_F(DesktopActivityTest, DefaultsWithoutSettings) {
  start(json::object());
  EXPECT_EQ(util_.getCountryCode(), "CN");
  EXPECT_EQ(util_.getBundleVersionCore(), "1");
  EXPECT_FALSE(util_.canOpenURL("com.tencent.mobileqq"));
  EXPECT_FALSE(util_.isRootSystem());
}

TEST_F(DesktopActivityTest, RawLocaleTextIsAnsweredAsGiven) {
  // localeJson takes precedence over countryCode: the raw text is answered, VG is not used, and
  // parsing for the country fails. The version code is given as text here and is accepted like a
  // number.
  start(json{{"localeJson", "zh_CN"}, {"countryCode", "VG"}, {"bundleVersionCode", "88"}});
  EXPECT_EQ(util_.getLocaleInfo(), "zh_CN");
  EXPECT_THROW(util_.getCountryCode(), platform::CustLocaleInfo::FormatError);
  EXPECT_EQ(util_.getBundleVersionCore(), "88");
}

TEST_F(DesktopActivityTest, SettingsOfTheWrongKindAreLoggedAndIgnored) {
  // Opened before start(), because the warnings are counted before any operation has run.
  lhtest::LogCapture log;
  start(json::parse(R"({"rooted":"yes","bundleVersionCode":1.5,"installedApps":"qq",
                         "countryCode":86,"adLoadFails":1})"));
  // One warning for each setting of the wrong kind: rooted is a text, bundleVersionCode a
  // fraction, installedApps a single text, countryCode a number and adLoadFails a number. The
  // defaults then apply.
  EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 5u);
  EXPECT_FALSE(util_.isRootSystem());
  EXPECT_EQ(util_.getBundleVersionCore(), "1");
  EXPECT_FALSE(util_.canOpenURL("qq"));
  EXPECT_EQ(util_.getCountryCode(), "CN");

  log.clear();
  // Settings that are no object at all give a single warning, not one per setting.
  start(json::array({1, 2}));
  EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 1u);
  EXPECT_EQ(util_.getCountryCode(), "CN");
}

struct RecordCase {
  const char* name;
  std::function<void(CallNativeUtil&)> run;
  std::string method;
  std::vector<std::string> args;
  // The complete text of the one Info line the operation may write.
  std::string line;
};

TEST_F(DesktopActivityTest, ActionsOfThePhoneAreRecordedAndLogged) {
  start(json::object());
  const std::vector<RecordCase> cases = {
      {"vibrate",
       [](auto& u) { u.setVibrator(3); },
       "vor_call_android_set_vibrator",
       {"int:3"},
       "vibrate 3"},
      {"join group",
       [](auto& u) { u.joinQGroup("123456", "k3y-secret"); },
       "vor_call_android_join_q_group",
       {"String:123456", "String:k3y-secret"},
       "join group 123456"},
      {"register",
       [](auto& u) { u.tdRegisterEvent("acc1"); },
       "vor_call_android_td_event_register",
       {"String:acc1"},
       "analytics register acc1"},
      {"login",
       [](auto& u) { u.tdLoginEvent("acc2"); },
       "vor_call_android_td_event_login",
       {"String:acc2"},
       "analytics login acc2"},
      {"create role",
       [](auto& u) { u.tdCreateRoleEvent("hero"); },
       "vor_call_android_td_event_createrole",
       {"String:hero"},
       "analytics create role hero"},
      {"custom",
       [](auto& u) { u.tdCustomEvent("lvl"); },
       "vor_call_android_td_event_custom",
       {"String:lvl"},
       "analytics custom lvl"},
      {"restart", [](auto& u) { u.restartApp(); }, "restartApp", {}, "restart app"},
      {"user agreed", [](auto& u) { u.miUserAgreed(); }, "vor_mi_useragreed", {}, "mi user agreed"},
      {"exit", [](auto& u) { u.miExit(); }, "vor_mi_exit", {}, "mi exit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lhtest::LogCapture log;
    // The activity is started once for all rows and its record keeps growing, so the new call is
    // recognised by the size going up by one.
    auto before = activity_->calls().size();
    c.run(util_);
    auto calls = activity_->calls();
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().method, c.method);
    EXPECT_EQ(show(calls.back().args), c.args);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.lines()[0].text, c.line);
    // The group key is kept in the recorded arguments but must not appear in the log, which names
    // only the group number.
    EXPECT_FALSE(log.contains("k3y-secret"));
  }
}

TEST_F(DesktopActivityTest, LoginAndAdInitAnswerFromTheActivityThread) {
  start(json{{"miUid", "u-77"}});
  util_.miLogin([this](const std::string& uid, const std::string& session) {
    trace_.add("login:" + uid + "," + session);
  });
  util_.ovmAdInit("state", [this] { trace_.add("ready"); });
  // Without this wait the trace could be read before the activity's thread has run the two
  // actions.
  activity_->drain();
  EXPECT_EQ(trace_.take(), (std::vector<std::string>{"login:u-77,desktop-session", "ready"}));
  for (auto id : trace_.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(DesktopActivityTest, AnAdIsLoadedShownOnceAndRewarded) {
  start(json::object());
  load("tag1");
  activity_->drain();
  EXPECT_EQ(trace_.take(), std::vector<std::string>{"loaded:tag1"});
  EXPECT_TRUE(util_.ovmAdIsReady());

  showAd("tag1");
  activity_->drain();
  // The reward comes before the close, and the second text of close says whether it was earned:
  // "true" here, "false" for the show without a loaded ad further down.
  EXPECT_EQ(trace_.take(), (std::vector<std::string>{"reward:tag1", "close:tag1,true"}));
  // Showing uses the ad up, so another load is needed before it is ready again.
  EXPECT_FALSE(util_.ovmAdIsReady());

  showAd("tag1");  // nothing loaded any more: closes without a reward
  activity_->drain();
  EXPECT_EQ(trace_.take(), std::vector<std::string>{"close:tag1,false"});
  for (auto id : trace_.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(DesktopActivityTest, AdSettingsChooseFailureAndClicks) {
  // The code is a text or a whole number.
  for (auto [code, reported] : {std::pair{json("-5"), "-5"}, {json(3002), "3002"}}) {
    start(json{{"adLoadFails", true}, {"adFailCode", code}});
    load("tag2");
    activity_->drain();
    EXPECT_EQ(trace_.take(), std::vector<std::string>{std::string("failed:tag2,") + reported});
    EXPECT_FALSE(util_.ovmAdIsReady());
  }

  // Lists: successive loads fail, then succeed.
  start(json{{"adLoadFails", {true, false}}, {"adFailCode", {7, "-9"}}});
  // The first load takes true and code 7 and fails. The second takes false and succeeds, so "-9"
  // is never reported. The third is past the end of the list and succeeds as well.
  for (const char* expected : {"failed:tag4,7", "loaded:tag4", "loaded:tag4"}) {
    load("tag4");
    activity_->drain();
    EXPECT_EQ(trace_.take(), std::vector<std::string>{expected});
  }

  start(json{{"adClicked", true}});
  load("tag3");
  // There is no drain between load and show, so the show has to find the ad just requested, and
  // its actions have to follow "loaded". The click is reported ahead of the reward.
  showAd("tag3");
  activity_->drain();
  EXPECT_EQ(trace_.take(), (std::vector<std::string>{"loaded:tag3", "click:tag3", "reward:tag3",
                                                     "close:tag3,true"}));
}

TEST_F(DesktopActivityTest, ServesEveryNativeMethod) {
  start(json::object());
  for (const auto& m : platform::NativeContract::methods()) {
    SCOPED_TRACE(m.name);
    std::vector<platform::ActivityValue> args;
    // Builds values for Int, String and Listener only; a contract method with a parameter of
    // another kind needs a line here, or its argument list comes out too short.
    for (auto kind : m.params) {
      if (kind == platform::ActivityType::Int) args.emplace_back(std::int32_t{1});
      if (kind == platform::ActivityType::String) args.emplace_back(std::string("s"));
      if (kind == platform::ActivityType::Listener)
        args.emplace_back(std::make_shared<platform::CustCallbackListener>());
    }
    platform::ActivityValue result;
    ASSERT_NO_THROW(result = activity_->call(m.name, args));
    EXPECT_EQ(platform::activityTypeOf(result), m.result);
  }
  activity_->drain();  // listeners without actions only log errors
}

// A service a later subsystem registers: the activity hands its method to it, with the
// settings it reads and the activity's thread for its listener calls.
class EchoStandIn : public platform::ActivityStandIn {
 public:
  static const std::vector<platform::NativeContract::Method>& contract() {
    static const std::vector<platform::NativeContract::Method> methods = {
        {"echo_later",
         {platform::ActivityType::String, platform::ActivityType::Listener},
         platform::ActivityType::None}};
    return methods;
  }
  // Keeps a reference to the activity's thread, which must therefore outlive this object, and
  // reads its setting once, at construction.
  explicit EchoStandIn(const Context& c)
      : native_(c.native), prefix_(c.settings.value("echoPrefix", "")) {}
  void serve(platform::ActivityMethodTable& table) override {
    on(table, contract(), "echo_later", answersNothing([this](auto& args) {
         // The task runs later on the activity's thread, so it takes its own copy of the listener
         // pointer and the finished text instead of referring to the call's arguments. With prefix
         // ">" and argument "hi" it fires miCallback_1(">hi").
         native_.post([l = listener(args, 1), t = prefix_ + text(args, 0)] { l->miCallback_1(t); });
       }));
  }

 private:
  platform::CallbackThread& native_;
  std::string prefix_;
};

TEST_F(DesktopActivityTest, AStandInRegisteredLaterIsServedBesideTheOthers) {
  // Registered before start() builds the activity, so that echo_later is there to be called.
  platform::ActivityStandIns::add<EchoStandIn>("echo");
  start(json{{"echoPrefix", ">"}, {"countryCode", "FR"}});
  auto l = std::make_shared<platform::CustCallbackListener>();
  l->setAction(
      platform::CustCallbackListener::Action1([this](const std::string& s) { trace_.add(s); }));
  activity_->call("echo_later", {std::string("hi"), l});
  activity_->drain();
  EXPECT_EQ(trace_.take(), std::vector<std::string>{">hi"});
  EXPECT_NE(trace_.threads.back(), std::this_thread::get_id());
  EXPECT_NE(util_.getLocaleInfo().find("FR"), std::string::npos);
}

}  // namespace
