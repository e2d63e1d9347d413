/*
 * Runs the callback queue on its own, against a reset engine and a small set of Lua globals.
 * Records enter through addCallbackLua or enqueue and leave one at a time, each time
 * updateCallbackLua is called, either as a Lua function found by its dotted path or as a host
 * function. Script callbacks leave their trace in the Lua table seen, host callbacks in locals of
 * the test, and the tests compare both after a known number of updates.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "host/LuaEnvSingleton.h"
#include "host/XCallbackLuaManager.h"
#include "tests/support/LogCapture.h"

namespace {

// The queue on its own: a clean engine, a runtime whose globals the path forms resolve in.
class CallbackQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    auto& rt = LuaEnvSingleton::Instance();
    // Arguments that were not passed arrive as nil and are written as '-', so a record with the
    // single argument "a1" shows up as "a1,-,-". The table also records the order in which script
    // callbacks ran.
    rt.doString(
        "seen = {}\n"
        "Game = {ui = {}}\n"
        "function Game.ui.done(a, b, c) seen[#seen+1] = table.concat({a or '-', b or '-', "
        "c or '-'}, ',') end\n"
        "function Game.zero() seen[#seen+1] = 'zero' end\n",
        "=setup");
    q = XCallbackLuaManager::Instance();
  }
  void TearDown() override {
    // Dropping the environment takes the globals of this test with it, so paths and entries in
    // seen do not carry over to the next one.
    LuaEnvSingleton::destroyEnv();
    engine::Engine::reset();
  }
  // Entries are joined with spaces, in the order they ran. An empty table joins to "", which is
  // what tests expecting no script call compare with.
  static std::string seen() {
    return LuaEnvSingleton::Instance()
        .doString("return table.concat(seen, ' ')", "=t")
        .text()
        .value_or("");
  }
  std::shared_ptr<XCallbackLuaManager> q;
};

TEST_F(CallbackQueueTest, OneRecordPerRunOldestFirstAcrossTypes) {
  std::vector<std::string> host;
  q->addCallbackLua("Game.ui.done", "a1");
  q->addCallbackLua([&](std::string a, std::string b) { host.push_back(a + "+" + b); }, "x", "y");
  q->addCallbackLua("Game.zero");
  q->addCallbackLua("Game.ui.done", "p", "q", "r");
  EXPECT_EQ(q->pending(), 4u);

  q->updateCallbackLua();
  EXPECT_EQ(seen(), "a1,-,-");
  // The host record is next in line but must not have run: one update takes one record, whatever
  // its kind.
  EXPECT_TRUE(host.empty());
  q->updateCallbackLua();
  EXPECT_EQ(host, std::vector<std::string>{"x+y"});
  q->updateCallbackLua();
  // These two updates take the last two records. Game.zero was queued without arguments and adds
  // just "zero".
  q->updateCallbackLua();
  EXPECT_EQ(seen(), "a1,-,- zero p,q,r");
  q->updateCallbackLua();  // empty: nothing happens
  EXPECT_EQ(q->pending(), 0u);
}

// Paths are indexed as a script would: a screen object that inherits its handlers from a
// class table through its metatable is reached.
TEST_F(CallbackQueueTest, PathsReachFunctionsInheritedThroughMetatables) {
  LuaEnvSingleton::Instance().doString(
      "Screen = {}\n"
      "function Screen.onLogin(code) seen[#seen+1] = 'login ' .. code end\n"
      "Game.screen = setmetatable({}, {__index = Screen})\n",
      "=t");
  // Game.screen itself is an empty table, so onLogin is found only by following __index to Screen;
  // a raw lookup would end in nil.
  q->addCallbackLua("Game.screen.onLogin", "7");
  q->updateCallbackLua();
  EXPECT_EQ(seen(), "login 7");
}

TEST_F(CallbackQueueTest, TypeThirteenLogsAllThreeArgumentsFirst) {
  lhtest::LogCapture log;
  std::string got;
  q->addCallbackLua([&](std::string a, std::string b, std::string c) { got = a + b + c; }, "u", "v",
                    "w");
  // Built by hand so that arg2 and arg3 stay unset. The log line shows "--" for each of them,
  // giving "only - -- - --".
  XCommonCallbackLuaObj partial;
  partial.type = 13;
  partial.arg1 = "only";
  partial.callbackAction_3 = [](std::string, std::string, std::string) {};
  q->enqueue(partial, "test");
  q->updateCallbackLua();
  q->updateCallbackLua();
  // The second action ignores its arguments, so got still holds the "u" + "v" + "w" of the first
  // record.
  EXPECT_EQ(got, "uvw");
  EXPECT_TRUE(log.has(" 真实 回调函数：u - v - w"));
  EXPECT_TRUE(log.has(" 真实 回调函数：only - -- - --"));
}

// A record that cannot run still uses up its update. Three updates pass with seen empty and the
// fourth reaches "after"; a bad record left at the head would block everything behind it. None of
// the three may be logged as an error.
TEST_F(CallbackQueueTest, UnknownTypesAndMissingPathsAreConsumed) {
  lhtest::LogCapture log;
  XCommonCallbackLuaObj odd;
  odd.type = 7;
  odd.callbackAction = [] { FAIL() << "type 7 must not run"; };
  q->enqueue(odd, "test");
  // This path breaks in the middle, since Game.nothing is nil, while the next one reaches Game.ui
  // and fails only at its last name.
  q->addCallbackLua("Game.nothing.here", "x");
  q->addCallbackLua("Game.ui.notafunction");
  q->addCallbackLua("Game.ui.done", "after");
  q->updateCallbackLua();
  q->updateCallbackLua();
  q->updateCallbackLua();
  EXPECT_EQ(seen(), "");
  q->updateCallbackLua();
  EXPECT_EQ(seen(), "after,-,-");
  EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
}

// One host record and one script record are waiting, so the two updates after clearInfo would have
// run both.
TEST_F(CallbackQueueTest, ClearInfoDropsWaitingRecords) {
  bool ran = false;
  q->addCallbackLua([&] { ran = true; });
  q->addCallbackLua("Game.zero");
  q->clearInfo();
  q->updateCallbackLua();
  q->updateCallbackLua();
  EXPECT_FALSE(ran);
  EXPECT_EQ(seen(), "");
}

// A Lua error and a C++ exception each end with their own record: both texts reach the log,
// nothing leaves updateCallbackLua, and the third update still runs Game.zero.
TEST_F(CallbackQueueTest, ScriptErrorsAndHostExceptionsStayInTheRecord) {
  LuaEnvSingleton::Instance().doString("function Game.bad() error('bad callback') end", "=t");
  lhtest::LogCapture log;
  q->addCallbackLua("Game.bad");
  q->addCallbackLua([] { throw std::runtime_error("host action threw"); });
  q->addCallbackLua("Game.zero");
  q->updateCallbackLua();
  q->updateCallbackLua();
  q->updateCallbackLua();
  EXPECT_EQ(seen(), "zero");
  EXPECT_TRUE(log.contains("bad callback"));
  EXPECT_TRUE(log.contains("host action threw"));
}

TEST_F(CallbackQueueTest, ProducersOnOtherThreadsKeepTheirOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 50;
  std::vector<std::thread> producers;
  // Sized before any thread starts, because the queued actions keep a reference to it and index it
  // by thread number.
  std::vector<std::vector<int>> order(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // The producer only queues this action. It runs later on the test's thread, after the
        // joins, so order needs no lock.
        q->addCallbackLua([&order, t](std::string s) { order[t].push_back(std::stoi(s)); },
                          std::to_string(i));
        q->addCallbackLua("Game.zero");
      }
    });
  }
  for (auto& p : producers) p.join();
  // 4 threads with 50 rounds of two records each make 400. The count is exact only because all
  // producers have been joined.
  EXPECT_EQ(q->pending(), std::size_t(kThreads * kEach * 2));
  while (q->pending() > 0) q->updateCallbackLua();
  // Only the order within one thread is fixed, so each thread's numbers are compared with 0 to 49
  // separately; how the threads interleave is left open.
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(order[t].size(), std::size_t(kEach));
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(order[t][i], i);
  }
}

}  // namespace
