/*
 * Common ground for engine tests: a fixture that resets the engine around each test and steps it
 * by hand, and a component that logs its lifecycle calls in the order the engine makes them. A
 * test can put Recorders on objects, call frame() and compare the journal.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace enginetest {

// Every test starts from a clean engine in deterministic mode.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset comes first, so that deterministic mode is set on the fresh engine and not lost with
    // the old one.
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
  }
  void TearDown() override { engine::Engine::reset(); }
  static void frame(double dt = 1.0 / 30) { engine::Engine::instance().step(dt); }
};

// Writes "<object name>.<hook>" for each hook into a shared journal.
class Recorder : public engine::ComponentOf<Recorder> {
 public:
  // One list serves all Recorders and keeps its entries from test to test until someone clears it.
  static std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void onApplicationFocus(bool f) override { note(f ? "focus:1" : "focus:0"); }
  void onApplicationPause(bool p) override { note(p ? "pause:1" : "pause:0"); }

 private:
  void note(const char* hook) {
    journal().push_back((gameObject() ? gameObject()->name() : std::string("?")) + "." + hook);
  }
};

}  // namespace enginetest
