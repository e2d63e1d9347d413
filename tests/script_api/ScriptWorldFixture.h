#pragma once

#include <gtest/gtest.h>

#include <string>

#include "bind/EngineTypes.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "host/LuaEnvSingleton.h"
#include "script/Runtime.h"
#include "script_api/ScriptApiBindings.h"

namespace scriptapitest {

// A deterministic engine on a 1280 x 720 screen with a fresh script runtime that has the
// engine types and the script utilities published.
class ScriptWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::Application::configure({{"screen", {{"width", 1280}, {"height", 720}}}});
    LuaEnvSingleton::destroyEnv();
    publishEngineTypes(LuaEnvSingleton::Instance());
    publishScriptUtilities(LuaEnvSingleton::Instance());
  }
  void TearDown() override {
    engine::Engine::reset();
    LuaEnvSingleton::destroyEnv();
  }
  static std::string eval(const std::string& code) {
    auto r = LuaEnvSingleton::Instance().doString(code, "=test");
    EXPECT_TRUE(r.ok) << r.error;
    return r.text().value_or("<nil>");
  }
  static void frame(double dt = 0.1) { engine::Engine::instance().step(dt); }
};

}  // namespace scriptapitest
