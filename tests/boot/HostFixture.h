#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "boot/CsMain.h"
#include "boot/DefaultScenes.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "host/AppConst.h"
#include "host/AppSettings.h"
#include "host/LuaEnvSingleton.h"
#include "host/ScriptSigner.h"
#include "platform/Activity.h"
#include "platform/DesktopActivity.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace hosttest {

inline const ScriptSigner& testSigner() {
  static ScriptSigner s = *ScriptSigner::generate();
  return s;
}

// A packaged app directory and a writable directory, a clean engine in deterministic mode
// and a desktop activity answering from the settings.
class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    AppConst::reset();
    settings = {{"pk", testSigner().publicKeyText()},
                {"deviceId", "device-1"},
                {"countryCode", "US"},
                {"languageCode", "en"}};
  }

  void TearDown() override {
    LuaEnvSingleton::destroyEnv();
    engine::Engine::reset();
    platform::Activity::setCurrent(nullptr);
    AppConst::reset();
  }

  // Signed module `source` at relative path `rel` (e.g. "HotConfig.lu") below `root`.
  static void module(const lhtest::TempDir& root, const std::string& rel,
                     const std::string& source) {
    root.write(rel, testSigner().signModule(source));
  }
  static std::string entryPath() {
    return "c347e2f1c99fe32d7eb6c7b4735facd2/64fea43893b845d96ac6cb974b3a5d23.lu";
  }

  // A minimal game: a configuration and an entry module that records its calls in `calls`.
  void standardGame(const std::string& extraEntry = "") {
    module(app, "HotConfig.lu",
           "_h_c_ = {h='files.example:81', h_m='mvd.example', d='g1', u='https://x/inst'}\n"
           "_t_s_ = {f_id='F', a_to='A', h_id='H', isDebug=false}\n"
           "_GAME_ID = 'gid' _GAME_CHANNEL = 'chan'\n");
    module(app, entryPath(),
           "calls = {}\n"
           "function update_lua(dt) calls[#calls+1] = 'u' .. string.format('%.4f', dt) end\n"
           "function lateupdate_lua(dt) calls[#calls+1] = 'l' end\n"
           "function onapplicationfocus_lua(f) calls[#calls+1] = 'f' .. tostring(f) end\n"
           "function onapplicationpause_lua(p) calls[#calls+1] = 'p' .. tostring(p) end\n" +
               extraEntry);
  }

  void configure() {
    engine::Application::configure(AppSettings::toEngine(settings),
                                   {data.path().string(), app.path().string()});
    platform::Activity::setCurrent(std::make_shared<platform::DesktopActivity>(settings));
    DefaultScenes::registerAll();
    engine::SceneManager::setBuildList({"", ""});
  }

  // Loads the update scene and runs the boot frame.
  void boot() {
    configure();
    ASSERT_TRUE(engine::SceneManager::loadScene(1));
    frame();
  }

  static void frame(double dt = 1.0 / 30) { engine::Engine::instance().step(dt); }

  static std::shared_ptr<CsMain> main() { return CsMain::existing(); }
  static script::Runtime& rt() { return *LuaEnvSingleton::current(); }
  // The script's `calls` list joined by spaces.
  static std::string calls() {
    auto r = rt().doString("return table.concat(calls or {}, ' ')", "=test");
    return r.text().value_or("<none>");
  }

  lhtest::TempDir app;
  lhtest::TempDir data;
  nlohmann::json settings;
};

}  // namespace hosttest
