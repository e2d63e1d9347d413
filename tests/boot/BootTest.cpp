/*
 * Boots the whole host against temporary app and data directories and checks how configuration,
 * signatures, launch count, entry module and frame callbacks behave. A test first writes signed
 * modules and settings, then boot() loads the update scene and runs one frame, after which results
 * are read from AppConst, the CsMain object, the captured log and the script's calls list.
 * Settings and files must be in place before boot(), and a log capture sees what is logged after
 * it is created. Tests that loop over cases call TearDown and SetUp themselves, which renew engine
 * and settings but not the two directories.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "host/XCallbackLuaManager.h"
#include "tests/boot/HostFixture.h"
#include "tests/support/TempDir.h"

namespace hosttest {
namespace {

using engine::LogLevel;

TEST_F(HostTest, BootWithoutUpdateScreenEntersTheGameInTheBootFrame) {
  standardGame();
  lhtest::LogCapture log;
  boot();
  auto m = main();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject()->name(), "_sm_dont_CsMain");
  EXPECT_TRUE(m->isStart);
  EXPECT_TRUE(AppConst::isUpdated);
  EXPECT_TRUE(AppConst::isPrivacy);
  EXPECT_FALSE(m->bootFailure());
  EXPECT_TRUE(log.has("走_h_"));
  EXPECT_TRUE(log.has("走lu。。。。。"));
  EXPECT_GT(AppConst::launchTime, 630000000000000000);  // after the year 2000 in ticks

  // Boot settings.
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::kNeverSleep);

  calls();  // clear nothing; the entry ran after the boot frame's update phase began
  // Starting a new list drops whatever the boot frame recorded, leaving the two frames below.
  rt().doString("calls = {}", "=t");
  frame(0.05);
  frame(0.02);
  EXPECT_EQ(calls(), "u0.0500 l u0.0200 l");
}

TEST_F(HostTest, ConfigurationFillsAppConst) {
  standardGame();
  boot();
  EXPECT_EQ(AppConst::UpdateResUrl, "http://files.example:81/g1/android_res/");
  EXPECT_EQ(AppConst::UpdateResUrl_mvd, "http://mvd.example/g1/android_res/");
  EXPECT_EQ(AppConst::redirectUrl, "https://x/inst");
  EXPECT_EQ(AppConst::flyerID, "F");
  EXPECT_EQ(AppConst::adToken, "A");
  EXPECT_EQ(AppConst::helpID, "H");
  EXPECT_EQ(AppConst::gameID, "gid");
  EXPECT_EQ(AppConst::gameChannel, "chan");
  EXPECT_FALSE(AppConst::isDebug);
  EXPECT_FALSE(AppConst::isCanLog);
  EXPECT_EQ(AppConst::ironID, "--");
}

TEST_F(HostTest, LoggingDeviceForcesDebugLogOn) {
  standardGame();
  // The fixture's device id is device-1, so a match in second place must count. isDebug keeps the
  // configured false while isCanLog is switched on.
  settings["logDevices"] = {"other", "device-1"};
  boot();
  EXPECT_FALSE(AppConst::isDebug);
  EXPECT_TRUE(AppConst::isCanLog);
}

TEST_F(HostTest, CountryVgReadsItsOwnConfiguration) {
  struct Case {
    std::string country;
    std::string logLine;
    std::string game;
  };
  for (const Case& c :
       {Case{"VG", "走_h_vg", "vg"}, Case{"US", "走_h_", "plain"}, Case{"", "走_h_", "plain"}}) {
    SCOPED_TRACE(c.country);
    // The framework calls these once per test, so without this pair a row would start with the
    // AppConst values and engine of the row before.
    TearDown();
    SetUp();
    standardGame();
    // Both configurations exist in each row, so the game id tells which one was read. This one
    // replaces the file standardGame wrote.
    module(app, "HotConfig.lu", "_GAME_ID = 'plain'");
    module(app, "HotConfig_vg.lu", "_GAME_ID = 'vg'");
    settings["countryCode"] = c.country;
    lhtest::LogCapture log;
    boot();
    EXPECT_TRUE(log.has(c.logLine));
    EXPECT_EQ(AppConst::gameID, c.game);
  }
}

TEST_F(HostTest, LaunchCounter) {
  struct Case {
    const char* stored;  // null: no file
    int count;
  };
  // The null row has to stay first: the data directory outlives SetUp, so later rows would find
  // the count file of the previous boot. Surrounding blanks are accepted, but trailing letters, a
  // number too large for int, or 2147483647, which cannot be increased, restart the count at 1.
  // 2147483646 is the largest value that still counts up.
  const Case cases[] = {{nullptr, 1},       {"", 1},
                        {"garbage", 1},     {"41", 42},
                        {" 7\n", 8},        {"12abc", 1},
                        {"99999999999", 1}, {"2147483647", 1},
                        {"0", 1},           {"2147483646", 2147483647}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    TearDown();
    SetUp();
    standardGame();
    settings["logDevices"] = {"device-1"};  // so the debug line is written
    if (c.stored) data.write(".launch_count", c.stored);
    lhtest::LogCapture log;
    boot();
    EXPECT_EQ(AppConst::launch_count, c.count);
    EXPECT_EQ(data.read(".launch_count"), std::to_string(c.count));
  }
}

TEST_F(HostTest, SecondLaunchCountsTwoAndLogsWhenLoggingIsOn) {
  standardGame();
  settings["logDevices"] = {"device-1"};
  boot();
  EXPECT_EQ(AppConst::launch_count, 1);
  EXPECT_EQ(data.read(".launch_count"), "1");
  // Captured from here on, so the line must come from the second boot, which reads back the 1
  // stored by the first.
  lhtest::LogCapture log;
  boot();  // reload of the update scene boots again
  EXPECT_EQ(AppConst::launch_count, 2);
  EXPECT_TRUE(log.has("_launch_count, count：2"));
}

TEST_F(HostTest, WritableCopyShadowsPackagedButNeverForConfiguration) {
  // The extra line is appended to the entry module, so the require runs while the game is entered.
  // The dot in the module name stands for the directory separator.
  standardGame("which = require 'c347e2f1c99fe32d7eb6c7b4735facd2.m'");
  module(app, "c347e2f1c99fe32d7eb6c7b4735facd2/m.lu", "return 'packaged'");
  module(data, "c347e2f1c99fe32d7eb6c7b4735facd2/m.lu", "return 'writable'");
  // This copy is properly signed too, so it is passed over for its place in the writable directory
  // and not for its signature.
  module(data, "HotConfig.lu", "_GAME_ID = 'hacked'");
  boot();
  EXPECT_EQ(rt().globalText("which").value_or(""), "writable");
  EXPECT_EQ(AppConst::gameID, "gid");
}

TEST_F(HostTest, ModuleFilesThatFailTheCheck) {
  // Signing an empty source yields the bare 128-byte signature that precedes the source in a
  // module file.
  const std::string sig = testSigner().signModule("");
  ASSERT_EQ(sig.size(), 128u);
  struct Case {
    std::string name;
    std::string bytes;
    std::string expected;  // "" when the module loads
  };
  const std::string dir = "c347e2f1c99fe32d7eb6c7b4735facd2/";
  const std::string signedOther = testSigner().signModule("return 1");
  // The limit is tested from both sides: 127 bytes are too short, while 128 are a valid module
  // with empty source. The tampered file carries the signature of "return 1" in front of "return
  // 2".
  const Case cases[] = {
      {"empty", "", " length less than 128!"},
      {"short", sig.substr(0, 127), " length less than 128!"},
      {"exact", sig, ""},
      {"tampered", signedOther.substr(0, 128) + "return 2", " has invalid signature!"},
      {"unsigned", std::string(128, 'x') + "return 3", " has invalid signature!"},
  };
  standardGame();
  // Written raw, since module() would sign the bytes again.
  for (const auto& c : cases) app.write((dir + c.name + ".lu"), c.bytes);
  boot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r =
        rt().doString("return require 'c347e2f1c99fe32d7eb6c7b4735facd2." + c.name + "'", "=t");
    if (c.expected.empty()) {
      EXPECT_TRUE(r.ok) << r.error;
    } else {
      EXPECT_FALSE(r.ok);
      // The expected texts begin with a blank because the message is the full file path followed
      // directly by the reason.
      std::string path = app.path().string() + "/" + dir + c.name + ".lu";
      EXPECT_NE(r.error.find(path + c.expected), std::string::npos) << r.error;
    }
  }
}

TEST_F(HostTest, MissingModuleReportsAndNoDefaultSearch) {
  standardGame();
  // A plain source file where Lua's default search would look must never run.
  lhtest::writeFile(std::filesystem::current_path() / "luahost_unsigned_probe.lua",
                    "probe_ran = true");
  boot();
  auto r = rt().doString("require 'luahost_unsigned_probe'", "=t");
  std::filesystem::remove(std::filesystem::current_path() / "luahost_unsigned_probe.lua");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(rt().globalBool("probe_ran"));
  auto missing = rt().doString("require 'nowhere.at_all'", "=t");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("nowhere.at_all"), std::string::npos) << missing.error;
}

TEST_F(HostTest, BadKeyStopsTheBootNamingTheSetting) {
  // All three texts must end the same way: CsMain exists to report the failure, the message quotes
  // the setting's name, and the game is not entered.
  for (const char* pk : {"", "not base64 at all", "QUJD"}) {
    SCOPED_TRACE(pk);
    TearDown();
    SetUp();
    standardGame();
    settings["pk"] = pk;
    lhtest::LogCapture log;
    boot();
    auto m = main();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->bootFailure());
    EXPECT_NE(m->bootFailure()->find("\"pk\""), std::string::npos);
    EXPECT_FALSE(m->isStart);
    EXPECT_FALSE(AppConst::isUpdated);
  }
}

TEST_F(HostTest, ConfigurationMissingOrFailingStopsTheBoot) {
  // The cast gives all elements one type; a bare nullptr beside string literals would not compile
  // in this list. The cases are a missing file, an error at run time and a syntax error.
  for (const char* config :
       {static_cast<const char*>(nullptr), "error('config broke')", "this is not lua"}) {
    SCOPED_TRACE(config ? config : "(missing)");
    TearDown();
    SetUp();
    standardGame();
    if (config)
      module(app, "HotConfig.lu", config);
    else
      std::filesystem::remove(app.path() / "HotConfig.lu");
    lhtest::LogCapture log;
    boot();
    auto m = main();
    ASSERT_TRUE(m->bootFailure());
    EXPECT_FALSE(m->isStart);
    EXPECT_FALSE(AppConst::isUpdated);
    // A good boot logs this line, so its absence shows that the boot stopped earlier.
    EXPECT_FALSE(log.has("走lu。。。。。"));
    EXPECT_FALSE(log.texts(LogLevel::Error).empty());
  }
}

TEST_F(HostTest, FailingEntryModuleLeavesTheGameStopped) {
  standardGame();
  // The update function is defined before the error, so it exists as a global, yet no update
  // handle may be taken from a failed entry. The boot itself counts as successful; the error is
  // kept in enterFailure.
  module(app, entryPath(), "function update_lua() end\nerror('entry broke')");
  boot();
  auto m = main();
  EXPECT_FALSE(m->bootFailure());
  ASSERT_TRUE(m->enterFailure());
  EXPECT_NE(m->enterFailure()->find("entry broke"), std::string::npos);
  EXPECT_FALSE(m->isStart);
  EXPECT_FALSE(m->updateCall);
}

TEST_F(HostTest, ErrorInUpdateIsLoggedWithTracebackAndNextFrameRuns) {
  // Appended after the standard entry code, so this update_lua replaces the recording one.
  standardGame(
      "n = 0\n"
      "local function explode() error('boom at frame') end\n"
      "function update_lua(dt) n = n + 1 if n == 1 then explode() end end\n");
  boot();
  // An update in the boot frame may already have used up n == 1; resetting makes the first
  // captured frame the failing one. n rises before the error, so 2 proves that the second frame
  // ran.
  rt().doString("n = 0", "=t");
  lhtest::LogCapture log;
  frame();
  frame();
  EXPECT_EQ(rt().doString("return n", "=t").integer().value_or(-1), 2);
  auto errors = log.texts(LogLevel::Error);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("boom at frame"), std::string::npos);
  EXPECT_NE(errors[0].find("stack traceback"), std::string::npos);
}

TEST_F(HostTest, EnterGameBeforeTheUpdateIsOverOnlyRecordsConsent) {
  standardGame();
  configure();
  // Without a loaded scene the test controls each step itself. Entering needs isUpdated: the first
  // enterGame just sets isPrivacy, the second starts the game.
  auto m = CsMain::Instance();
  AppConst::isUpdated = false;
  auto screen = engine::GameObject::create("UpdateScreen");
  m->startGame(screen);  // an update screen: nothing is entered
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_FALSE(m->isStart);
  m->enterGame();
  EXPECT_TRUE(AppConst::isPrivacy);
  EXPECT_FALSE(m->isStart);
  AppConst::isUpdated = true;
  m->enterGame();
  EXPECT_TRUE(m->isStart);
}

TEST_F(HostTest, FocusAndPauseForwardedAfterEntryEvenWhenStopped) {
  standardGame();
  configure();
  auto m = CsMain::Instance();
  auto screen = engine::GameObject::create("UpdateScreen");
  m->startGame(screen);
  engine::Engine::instance().setFocus(false);  // before entry: handles are empty
  AppConst::isUpdated = true;
  m->enterGame();
  // Stopping ends update and late update, but focus and pause still reach the script. The earlier
  // focus loss came before entry and is absent from the list.
  m->stopGame();
  EXPECT_FALSE(m->isStart);
  engine::Engine::instance().setFocus(true);
  engine::Engine::instance().setPause(true);
  frame();  // stopped: no update or late update
  EXPECT_EQ(calls(), "ftrue ptrue");

  // CsMain outlives the runtime here, so its runtime pointer and function handles must be emptied
  // along with it.
  LuaEnvSingleton::destroyEnv();
  EXPECT_EQ(m->luaEnv, nullptr);
  EXPECT_FALSE(m->appFocusCall);
  lhtest::LogCapture log;
  engine::Engine::instance().setFocus(false);  // no runtime: nothing forwarded, nothing logged
  EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

TEST_F(HostTest, MissingGlobalsAreSkipped) {
  // An empty but signed configuration and an entry without callbacks still start the game.
  module(app, "HotConfig.lu", "");
  module(app, entryPath(), "entered = true");
  boot();
  auto m = main();
  EXPECT_TRUE(m->isStart);
  EXPECT_FALSE(m->updateCall);
  lhtest::LogCapture log;
  frame();
  engine::Engine::instance().setFocus(false);
  EXPECT_TRUE(log.texts(LogLevel::Error).empty());
  EXPECT_EQ(AppConst::UpdateResUrl, "http:////android_res/");
}

TEST_F(HostTest, RebootReleasesTheOldRuntime) {
  standardGame("token = {}");
  boot();
  script::Runtime* first = LuaEnvSingleton::current();
  // A new runtime may occupy the old address, so a leftover global, not the pointer, shows whether
  // the old state is gone.
  rt().doString("left_over = 1", "=t");
  boot();
  EXPECT_NE(LuaEnvSingleton::current(), nullptr);
  EXPECT_FALSE(rt().doString("return left_over", "=t").integer());
  (void)first;
}

// Within a frame: "update_lua", then one queued callback, then (after every component's
// update) "lateupdate_lua"; a second queued callback waits for the next frame.
TEST_F(HostTest, QueuedCallbacksRunAfterUpdateLuaOnePerFrame) {
  standardGame("function queued(a) calls[#calls+1] = 'q' .. a end\n");
  boot();
  rt().doString("calls = {}", "=t");
  XCallbackLuaManager::Instance()->addCallbackLua(std::string("queued"), std::string("1"));
  XCallbackLuaManager::Instance()->addCallbackLua(std::string("queued"), std::string("2"));
  frame();
  frame();
  // The default step of 1/30 s prints as 0.0333. Both callbacks were queued before the first
  // frame, yet q2 appears in the second.
  EXPECT_EQ(calls(), "u0.0333 q1 l u0.0333 q2 l");
}

}  // namespace
}  // namespace hosttest
