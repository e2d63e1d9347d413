#include <gtest/gtest.h>

#include <chrono>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/Time.h"

using engine::Engine;
using engine::Time;
using enginetest::EngineTest;

namespace {

class FixedCounter : public engine::ComponentOf<FixedCounter> {
 public:
  void fixedUpdate() override {
    ++ticks;
    lastDelta = Time::deltaTime();
  }
  int ticks = 0;
  double lastDelta = 0;
};

// Writes its phase into a shared order list.
class PhaseNotes : public engine::ComponentOf<PhaseNotes> {
 public:
  std::vector<std::string>* out = nullptr;
  void fixedUpdate() override { out->push_back("fixed"); }
  void update() override { out->push_back("update"); }
  void lateUpdate() override { out->push_back("late"); }
};

}  // namespace

TEST_F(EngineTest, FixedTickRunsAtItsOwnRateOverASteppedSecond) {
  auto go = engine::GameObject::create("A");
  auto c = go->addComponent<FixedCounter>();
  for (int i = 0; i < 30; ++i) frame(1.0 / 30);
  EXPECT_EQ(c->ticks, 50);
  EXPECT_DOUBLE_EQ(c->lastDelta, 0.02);
  EXPECT_EQ(Time::frameCount(), 30);
  EXPECT_NEAR(Time::time(), 1.0, 1e-9);

  // Time scale slows the fixed tick with scaled time; a frozen clock stops it.
  Time::setTimeScale(0.5);
  for (int i = 0; i < 30; ++i) frame(1.0 / 30);
  EXPECT_EQ(c->ticks, 75);
  EXPECT_NEAR(Time::time(), 1.5, 1e-9);
  EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-9);
  Time::setTimeScale(0);
  frame(1.0);
  EXPECT_EQ(c->ticks, 75);
  EXPECT_DOUBLE_EQ(Time::deltaTime(), 0);
  EXPECT_DOUBLE_EQ(Time::unscaledDeltaTime(), 1.0);
}

TEST_F(EngineTest, OneLongFrameFeedsAtMostMaximumDeltaToFixedTick) {
  auto c = engine::GameObject::create("A")->addComponent<FixedCounter>();
  frame(5.0);
  EXPECT_EQ(c->ticks, 16);  // 1/3 s of fixed time at 0.02
}

TEST_F(EngineTest, FramePhasesRunInOrder) {
  std::vector<std::string> order;
  auto go = engine::GameObject::create("A");
  auto notes = go->addComponent<PhaseNotes>();
  notes->out = &order;
  auto& e = Engine::instance();
  e.addHook(engine::FramePhase::FrameStart, [&] { order.push_back("frameStart"); });
  e.addHook(engine::FramePhase::AfterUpdate, [&] { order.push_back("afterUpdate"); });
  e.onLateUpdateDone([&] { order.push_back("afterLate"); });
  const auto endHook = e.onFrameEnd([&] { order.push_back("frameEnd"); });
  e.addTicker(50, [&] { order.push_back("ticker"); });
  e.post([&] { order.push_back("posted"); });
  frame(0.02);
  EXPECT_EQ(order, (std::vector<std::string>{"frameStart", "posted", "fixed", "ticker", "update",
                                             "afterUpdate", "late", "afterLate", "frameEnd"}));
  e.removeHook(endHook);
  order.clear();
  frame(0.01);
  EXPECT_EQ(order,
            (std::vector<std::string>{"frameStart", "update", "afterUpdate", "late", "afterLate"}));
}

TEST_F(EngineTest, TickersKeepTheirRateAndStopWhenRemoved) {
  auto& e = Engine::instance();
  int fast = 0, slow = 0;
  const auto fastId = e.addTicker(60, [&] { ++fast; });
  e.addTicker(10, [&] { ++slow; });
  EXPECT_EQ(e.addTicker(0, [] {}), 0u) << "a rate of zero is refused";
  for (int i = 0; i < 30; ++i) frame(1.0 / 30);
  EXPECT_EQ(fast, 60);
  EXPECT_EQ(slow, 10);
  // Tickers use unscaled time: a paused game keeps ticking.
  Time::setTimeScale(0);
  e.removeTicker(fastId);
  for (int i = 0; i < 30; ++i) frame(1.0 / 30);
  EXPECT_EQ(fast, 60);
  EXPECT_EQ(slow, 20);
}

TEST_F(EngineTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
  auto& e = Engine::instance();
  int ran = 0;
  e.post([&] {
    ++ran;
    e.post([&] { ++ran; });
  });
  e.post([] { throw std::runtime_error("bad work"); });
  frame();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(e.pendingPosts(), 1u);
  frame();
  EXPECT_EQ(ran, 2);
}

TEST_F(EngineTest, DeterministicRunStepsAtTheTargetRateAndQuitEndsIt) {
  engine::Application::setTargetFrameRate(20);
  auto& e = Engine::instance();
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(e.run(40), 40);
  EXPECT_NEAR(Time::time(), 2.0, 1e-9);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-9) << "no wall clock in deterministic mode";
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));

  e.addHook(engine::FramePhase::FrameEnd, [&] {
    if (Time::frameCount() == 45) engine::Application::quit();
  });
  EXPECT_EQ(e.run(), 5);
}

TEST_F(EngineTest, PacedRunSleepsBetweenFrames) {
  // Pacing accuracy lives in the benchmark; here only that frames are spread over wall time and
  // that the process is mostly idle meanwhile.
  Engine::instance().setDeterministic(false);
  engine::Application::setTargetFrameRate(30);
  const auto wall0 = std::chrono::steady_clock::now();
  const std::clock_t cpu0 = std::clock();
  EXPECT_EQ(Engine::instance().run(10), 10);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
  EXPECT_GT(wall, 0.2);  // 9 sleeps of 1/30 s
  EXPECT_LT(cpu, wall * 0.5) << "the loop must sleep, not spin";
}
