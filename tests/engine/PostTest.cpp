/*
 * Checks the engine calls that other threads make: post(), whose work must run on the main thread
 * in each producer's order, and requestQuit(), which must end a running loop. The producers only
 * post; the vectors are filled by the posted work itself, so they need no lock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "EngineFixture.h"

using enginetest::EngineTest;

TEST_F(EngineTest, WorkPostedFromOtherThreadsRunsOnTheMainThreadInOrderPerThread) {
  constexpr int kThreads = 4, kEach = 500;
  const auto mainId = std::this_thread::get_id();
  std::vector<std::vector<int>> seen(kThreads);  // touched on the main thread only
  std::atomic<int> wrongThread{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        engine::Engine::instance().post([&, t, i] {
          if (std::this_thread::get_id() != mainId) ++wrongThread;
          seen[t].push_back(i);
        });
    });
  }
  // Frames run while the producers are still posting.
  for (int f = 0; f < 50; ++f) frame();
  for (auto& p : producers) p.join();
  // After the joins nothing more can be posted, so one last frame drains what is left.
  frame();
  EXPECT_EQ(wrongThread.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << t;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

TEST_F(EngineTest, RequestQuitFromAnotherThreadStopsAPacedRun) {
  // The stopper waits in real time, so the loop must be paced by the real clock too.
  engine::Engine::instance().setDeterministic(false);
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    engine::Engine::instance().requestQuit();
  });
  const long long frames = engine::Engine::instance().run(10000);
  stopper.join();
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, 10000);
}
