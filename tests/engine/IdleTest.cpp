#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

TEST_F(IdleTest, TickersFollowTheClockBetweenFrames) {
  auto& e = engine::Engine::instance();
  std::vector<long long> tickFrames;
  long long betweenFrames = 0;
  e.addTicker(100, [&] {
    tickFrames.push_back(engine::Time::frameCount());
    if (!e.inFrame()) ++betweenFrames;
  });
  e.run(3);
  // Two gaps of 250 ms at 100 Hz: about 50 ticks, most of them outside any frame.
  EXPECT_GE(tickFrames.size(), 25u);
  EXPECT_LE(tickFrames.size(), 75u);
  EXPECT_GT(betweenFrames, 0);
}

}  // namespace
}  // namespace enginetest
