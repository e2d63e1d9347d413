/*
 * Posts work to a CallbackThread and checks what came of it: execution order, the executing
 * thread, completion at destruction, survival of throwing work and re-entrant draining. The
 * lambdas write to plain locals by reference, so the tests read those only after drain() has
 * returned or the thread object has left its scope.
 */
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/CallbackThread.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::CallbackThread;

TEST(CallbackThreadTest, RunsWorkInOrderOnItsOwnThread) {
  CallbackThread t;
  t.drain();  // nothing posted yet: returns at once
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  for (int i = 0; i < 200; ++i)
    t.post([&, i] {
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  t.drain();
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
  for (auto id : threads) EXPECT_EQ(id, t.id());
  EXPECT_NE(t.id(), std::this_thread::get_id());
}

TEST(CallbackThreadTest, WorkStillQueuedRunsBeforeTheThreadEnds) {
  std::promise<void> gate;
  int ran = 0;
  {
    CallbackThread t;
    // Holds the thread until the gate opens, so none of the 50 increments can run while they are
    // still being posted.
    t.post([f = gate.get_future().share()] { f.wait(); });
    for (int i = 0; i < 50; ++i) t.post([&] { ++ran; });
    gate.set_value();
  }
  EXPECT_EQ(ran, 50);
}

TEST(CallbackThreadTest, FailingWorkIsLoggedAndTheThreadGoesOn) {
  lhtest::LogCapture log;
  CallbackThread t;
  bool after = false;
  t.post([] { throw std::runtime_error("sdk exploded"); });
  // An int is not a std::exception, so a handler for that type alone would let it escape.
  t.post([] { throw 7; });
  t.post([&] { after = true; });
  t.drain();
  EXPECT_TRUE(after);
  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("sdk exploded"), std::string::npos);
}

TEST(CallbackThreadTest, DrainFromTheThreadItselfDoesNotHang) {
  CallbackThread t;
  bool done = false;
  t.post([&] {
    // With one thread running items in turn, a drain() that simply waited here would wait for the
    // very item that called it.
    t.post([&] { done = true; });
    t.drain();
  });
  t.drain();
  EXPECT_TRUE(done);
}

}  // namespace
