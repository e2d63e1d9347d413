#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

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

namespace {

// This thread's context switches: voluntary ones happen only when it blocks, involuntary ones
// when it is preempted.
struct Switches {
  long voluntary = 0, involuntary = 0;
};
Switches threadSwitches() {
  rusage use{};
  getrusage(RUSAGE_THREAD, &use);
  return {use.ru_nvcsw, use.ru_nivcsw};
}

}  // namespace

// Pacing accuracy lives in the benchmark. Here: no frame starts before its time, and the loop
// waits between frames by blocking, which the thread's voluntary context switches show (a loop
// that spins makes none). A gap is judged only when the loop had time to wait in it and the
// thread was not preempted meanwhile, so a loaded machine cannot make the test fail.
TEST_F(EngineTest, PacedRunSleepsBetweenFrames) {
  using Clock = std::chrono::steady_clock;
  auto& e = Engine::instance();
  e.setDeterministic(false);
  constexpr int kRate = 30;
  engine::Application::setTargetFrameRate(kRate);
  struct Mark {
    Clock::time_point at;
    Switches switches;
  };
  std::vector<Mark> starts, ends;
  e.addHook(engine::FramePhase::FrameStart, [&] {
    starts.push_back({Clock::now(), threadSwitches()});
  });
  e.addHook(engine::FramePhase::FrameEnd, [&] {
    ends.push_back({Clock::now(), threadSwitches()});
  });
  const auto before = Clock::now();
  ASSERT_EQ(e.run(10), 10);
  ASSERT_EQ(starts.size(), 10u);
  ASSERT_EQ(ends.size(), 10u);

  // The loop counts periods as the clock's own ticks, from a reading taken after `before`.
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kRate));
  int judged = 0;
  for (int k = 1; k < 10; ++k) {  // the gap between frame k and frame k + 1
    SCOPED_TRACE("after frame " + std::to_string(k));
    const auto due = before + period * k;
    EXPECT_GE(starts[k].at, due) << "a frame started before its time";
    const Mark& end = ends[k - 1];
    const bool hadTime = end.at + std::chrono::milliseconds(5) < due;
    const bool undisturbed = starts[k].switches.involuntary == end.switches.involuntary;
    if (!hadTime || !undisturbed) continue;
    ++judged;
    EXPECT_GT(starts[k].switches.voluntary, end.switches.voluntary)
        << "the loop must block between frames, not spin";
  }
  if (judged == 0) GTEST_SKIP() << "every gap was disturbed; nothing to judge";
}
