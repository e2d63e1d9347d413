#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "host/AppConst.h"
#include "tests/support/HttpPeer.h"
#include "tests/support/PumpUntil.h"

namespace httptest {

// A clean deterministic engine and one peer for the whole suite. Frames are stepped at the
// queue's tick rate, with a short real sleep while sockets do their work.
class HttpTest : public ::testing::Test {
 protected:
  static constexpr double kTick = 1.0 / 200;

  static void SetUpTestSuite() { peer_ = new HttpPeer(); }
  static void TearDownTestSuite() {
    delete peer_;
    peer_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(peer_ && peer_->started()) << "tests/peers/http_peer.py did not start";
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    configure();
    AppConst::isCanLog = true;
  }
  void TearDown() override {
    AppConst::isCanLog = false;
    engine::Engine::reset();
  }

  // Short POST time-outs so that the time-out cases finish in about a second.
  static void configure(const nlohmann::json& extra = nullptr) {
    nlohmann::json settings = {{"http", {{"postReadWriteTimeoutMs", 400}}}};
    if (extra.is_object()) settings = engine::Settings::merge(settings, extra);
    engine::Application::configure(settings);
  }

  static std::string url(const std::string& path) { return peer_->url(path); }

  static void frame() { engine::Engine::instance().step(kTick); }

  // Steps frames until `done` holds.
  static bool pumpUntil(const std::function<bool()>& done) {
    return lhtest::pumpUntil(done, kTick);
  }

  static inline HttpPeer* peer_ = nullptr;
};

}  // namespace httptest
