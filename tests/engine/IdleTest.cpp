#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "tests/engine/EngineFixture.h"

namespace enginetest {
namespace {

// A paced run at a slow frame rate: work between frames must not wait for the next frame.
class IdleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Engine::instance().setDeterministic(false);
    engine::Application::setTargetFrameRate(4);  // 250 ms between frames
  }
};

TEST_F(IdleTest, PostedWorkRunsBeforeTheNextFrame) {
  auto& e = engine::Engine::instance();
  std::atomic<long long> ranAtFrame{-1};
  std::thread poster;
  e.addHook(engine::FramePhase::FrameEnd, [&] {
    if (engine::Time::frameCount() != 1) return;
    poster = std::thread([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      e.post([&] { ranAtFrame = engine::Time::frameCount(); });
    });
  });
  e.run(2);
  poster.join();
  // Posted after frame 1 ended; it ran while waiting, not at the start of frame 2.
  EXPECT_EQ(ranAtFrame.load(), 1);
}

// Tickers advance by the clock, inside frames and while the loop waits between them: the
// ticks of a run are the clock's time between the first advance (in frame 1, between its
// FrameStart and AfterUpdate) and the last (in frame 3, likewise) times the rate. Bounds read
// off clock readings around those points hold however loaded the machine is.
TEST_F(IdleTest, TickersFollowTheClockBetweenFrames) {
  using Clock = std::chrono::steady_clock;
  auto& e = engine::Engine::instance();
  engine::Time::setMaximumDeltaTime(60);  // no cap on one advance: a stall is counted in full
  constexpr double kRate = 100;
  struct Tick {
    Clock::time_point at;
    bool inFrame;
  };
  std::vector<Tick> ticks;
  std::vector<Clock::time_point> frameStarts, afterUpdates, frameEnds;
  e.addTicker(kRate, [&] { ticks.push_back({Clock::now(), e.inFrame()}); });
  e.addHook(engine::FramePhase::FrameStart, [&] { frameStarts.push_back(Clock::now()); });
  e.addHook(engine::FramePhase::AfterUpdate, [&] { afterUpdates.push_back(Clock::now()); });
  e.addHook(engine::FramePhase::FrameEnd, [&] { frameEnds.push_back(Clock::now()); });
  const auto before = Clock::now();
  ASSERT_EQ(e.run(3), 3);
  ASSERT_EQ(frameStarts.size(), 3u);
  ASSERT_EQ(afterUpdates.size(), 3u);

  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  const double least = std::floor(seconds(frameStarts[2] - afterUpdates[0]) * kRate) - 1;
  const double most = std::floor(seconds(afterUpdates[2] - frameStarts[0]) * kRate) + 1;
  EXPECT_GE(static_cast<double>(ticks.size()), least);
  EXPECT_LE(static_cast<double>(ticks.size()), most);
  // Never early: tick n comes at least n periods after the first advance.
  const auto period = std::chrono::duration<double>(1 / kRate);
  for (std::size_t n = 1; n <= ticks.size(); ++n) {
    EXPECT_GE(ticks[n - 1].at + std::chrono::microseconds(1),
              frameStarts[0] + std::chrono::duration_cast<Clock::duration>(period * n))
        << "tick " << n;
  }
  // Frame 1 ended well before frame 2 was due (250 ms after the run began), so the loop waited
  // in between, and the ticks that fell due meanwhile ran there.
  if (frameEnds.at(0) - before > std::chrono::milliseconds(200))
    GTEST_SKIP() << "frame 1 took most of its period; there was no wait to look at";
  std::size_t betweenFrames = 0;
  for (const auto& t : ticks) betweenFrames += t.inFrame ? 0 : 1;
  EXPECT_GT(betweenFrames, 0u);
}

}  // namespace
}  // namespace enginetest
