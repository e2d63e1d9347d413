/*
 * Checks that function handles may be dropped on threads other than the one running Lua. Workers
 * destroy their handles, which adds to the runtime's queue of pending releases, and the main
 * thread then empties that queue through maintenance. One test joins the workers before looking at
 * the counts, the other lets drops and maintenance overlap.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "script/FunctionRef.h"
#include "script/Runtime.h"

namespace {

// Handles dropped on worker threads only queue their reference; the main thread's
// maintenance step releases them.
TEST(FunctionRefThreads, HandlesDroppedOnOtherThreadsAreReleasedByMaintenance) {
  script::Runtime rt;
  ASSERT_TRUE(rt.doString(R"(
    weak = setmetatable({}, {__mode = 'v'})
    function make(i) local f = function() return i end; weak[i] = f; return f end
  )")
                  .ok);
  constexpr int kThreads = 8;
  constexpr int kPerThread = 16;
  std::vector<std::vector<script::FunctionRef>> batches(kThreads);
  const script::FunctionRef make = rt.globalFunction("make");
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kPerThread; ++i) {
      // Gives each function its own key in weak, from 1 up to 7 * 16 + 15 + 1 = 128, so no entry
      // overwrites another.
      auto f = make.call(t * kPerThread + i + 1).values.at(0).function();
      batches[t].push_back(f);
      batches[t].push_back(f);  // a second copy: only the last drop queues
    }
  }
  // Clears whatever the temporaries of the loop queued, so that the later count covers the
  // workers' drops alone.
  rt.maintenance();
  ASSERT_EQ(rt.pendingReleases(), 0u);
  std::vector<std::thread> workers;
  for (auto& batch : batches) {
    // Moving the batch leaves the main thread without handles, so the last drop of each function
    // happens on a worker.
    workers.emplace_back([b = std::move(batch)]() mutable { b.clear(); });
  }
  for (auto& w : workers) w.join();

  EXPECT_EQ(rt.pendingReleases(), static_cast<std::size_t>(kThreads * kPerThread));
  rt.fullGc();
  // All 128 functions survive a full collection because their references are queued, not yet
  // released.
  EXPECT_EQ(rt.doString("local n = 0; for _ in pairs(weak) do n = n + 1 end; return n").integer(),
            kThreads * kPerThread);
  rt.maintenance();
  rt.fullGc();
  EXPECT_EQ(rt.doString("return next(weak) == nil").boolean(0), true);
  EXPECT_EQ(rt.pendingReleases(), 0u);
}

TEST(FunctionRefThreads, DropsRacingWithMaintenanceLoseNothing) {
  script::Runtime rt;
  ASSERT_TRUE(rt.doString("function f() end").ok);
  std::vector<script::FunctionRef> refs;
  for (int i = 0; i < 200; ++i) refs.push_back(rt.globalFunction("f"));
  std::thread worker([r = std::move(refs)]() mutable {
    while (!r.empty()) r.pop_back();
  });
  for (int i = 0; i < 50; ++i) rt.maintenance();
  worker.join();
  // Drops made after the loop's last pass are still queued, so one more pass is needed, and only
  // after the join.
  rt.maintenance();
  EXPECT_EQ(rt.pendingReleases(), 0u);
  // References were really freed: the registry reuses their slots.
  lua_State* L = rt.state();
  lua_newtable(L);
  // luaL_ref hands out freed slots before it grows the registry. If 200 separate references were
  // still held, the new number could not be below 200.
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  EXPECT_LT(ref, 200);
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

}  // namespace
