#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "platform/CallbackThread.h"
#include "platform/SdkThread.h"

namespace {

using namespace std::chrono_literals;
using engine::Engine;
using engine::Time;
using platform::CallbackThread;
using platform::SdkThread;

// A deterministic engine; each test sets its frame rate.
class FrameGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    Engine::instance().setDeterministic(true);
  }
  void TearDown() override { Engine::reset(); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i)
      Engine::instance().step(1.0 / engine::Application::targetFrameRate());
  }

  // What the work saw when it ran: the frame and its thread.
  struct Seen {
    std::mutex mutex;
    std::vector<long long> frames;
    std::vector<std::thread::id> threads;
    void note() {
      std::lock_guard lock(mutex);
      frames.push_back(Time::frameCount());
      threads.push_back(std::this_thread::get_id());
    }
  };
};

// The frame an answer is handed over at is the frame it was asked in plus
// ceil(latency * fps / 1000), at least one.
TEST_F(FrameGateTest, LatencyBecomesFramesOfTheGameClock) {
  struct Case {
    int fps;
    long long ms;
    long long frames;
  };
  const Case cases[] = {{30, 500, 15}, {30, 0, 1},     {30, 1, 1},    {30, 33, 1}, {30, 34, 2},
                        {30, 300, 9},  {60, 1000, 60}, {60, 200, 12}, {24, 100, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ms) + " ms at " + std::to_string(c.fps) + " fps");
    Engine::reset();
    Engine::instance().setDeterministic(true);
    engine::Application::setTargetFrameRate(c.fps);
    frames(3);  // asked in frame 3
    Seen seen;
    SdkThread sdk;
    sdk.post(std::chrono::milliseconds(c.ms), [&] { seen.note(); });
    // The wall clock plays no part: the answer waits however long the frames take.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(c.ms, 40)));
    frames(static_cast<int>(c.frames) - 1);
    {
      std::lock_guard lock(seen.mutex);
      EXPECT_TRUE(seen.frames.empty());
    }
    frames(1);
    std::lock_guard lock(seen.mutex);
    ASSERT_EQ(seen.frames.size(), 1u);
    EXPECT_EQ(seen.frames[0], 3 + c.frames);
    EXPECT_NE(seen.threads[0], std::this_thread::get_id());  // still the SDK's own thread
  }
}

// Work that posts more work (a close after a show) is counted from the frame it ran in; work
// due in one frame runs in the order posted; a frame sees what the work did before it goes on.
TEST_F(FrameGateTest, FollowUpsCountFromTheirFrameAndOrderHolds) {
  engine::Application::setTargetFrameRate(30);
  frames(1);
  SdkThread sdk;
  Seen seen;
  std::vector<int> order;  // written on the SDK thread, read here after the frame
  std::atomic<long long> followUp{0};
  sdk.post(100ms, [&] {  // 3 frames: frame 4
    order.push_back(1);
    sdk.post(500ms, [&] { followUp = Time::frameCount(); });  // 15 frames from frame 4
  });
  sdk.post(90ms, [&] { order.push_back(2); });  // also frame 4, posted second
  sdk.post(0ms, [&] { order.push_back(0); });   // frame 2
  frames(3);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  frames(14);
  EXPECT_EQ(followUp.load(), 0);
  frames(1);
  EXPECT_EQ(followUp.load(), 19);
}

TEST_F(FrameGateTest, CallbackThreadWorkComesTheNextFrame) {
  frames(5);
  CallbackThread native;
  Seen seen;
  native.post([&] { seen.note(); });
  native.post([&] { seen.note(); });
  std::this_thread::sleep_for(20ms);
  {
    std::lock_guard lock(seen.mutex);
    EXPECT_TRUE(seen.frames.empty());
  }
  frames(1);
  std::lock_guard lock(seen.mutex);
  EXPECT_EQ(seen.frames, (std::vector<long long>{6, 6}));
  EXPECT_EQ(seen.threads[0], native.id());
}

// A thread that goes away with work still held leaves no frame waiting for it.
TEST_F(FrameGateTest, HeldWorkOfAThreadThatWentAwayIsDropped) {
  std::atomic<int> ran{0};
  {
    SdkThread sdk;
    sdk.post(0ms, [&] { ++ran; });
    CallbackThread native;
    native.post([&] { ++ran; });
  }
  frames(3);
  EXPECT_EQ(ran.load(), 0);
}

TEST_F(FrameGateTest, PacedRunsKeepTheWallClock) {
  Engine::instance().setDeterministic(false);
  SdkThread sdk;
  std::atomic<bool> ran{false};
  sdk.post(0ms, [&] { ran = true; });
  sdk.drain();  // no frame ran
  EXPECT_TRUE(ran.load());
}

}  // namespace
