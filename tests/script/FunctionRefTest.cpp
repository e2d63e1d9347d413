/*
 * Exercises handles to Lua functions from the host side: C++ arguments are pushed, the call runs,
 * and the results or the error come back in a result object instead of as a C++ exception. The
 * later tests follow a handle's lifetime. Copies share one registry reference, the last drop
 * queues it, and the runtime's maintenance step releases it, after which a collection can free the
 * function. A handle may also outlive its runtime, in which case calls on it report failure.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "script/Class.h"
#include "script/FunctionRef.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"

namespace {

// Static slot through which a captureless host function hands its handle to the test body. It
// outlives the test's runtime, so the test has to empty it itself.
struct Keeper {
  static inline script::FunctionRef kept;
};

TEST(FunctionRef, CallsWithTypedArgumentsAndReadsEveryResult) {
  script::Runtime rt;
  ASSERT_TRUE(rt.doString(R"(
    function echo(...) return ... end
    function types(...)
      local out = {}
      for i = 1, select('#', ...) do
        local v = select(i, ...)
        out[i] = type(v) == 'number' and math.type(v) or type(v)
      end
      return table.concat(out, ',')
    end
  )")
                  .ok);
  auto echo = rt.globalFunction("echo");
  // The explicit lengths matter: without them the std::string constructor would stop at the first
  // NUL, and the test would no longer show that embedded zero bytes and non-text bytes survive the
  // round trip.
  auto r = echo.call(std::int64_t{1} << 40, 2.5f, true, std::string("a\0b", 3), "lit",
                     script::Bytes(std::string("\x00\xff", 2)));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.values.size(), 6u);
  EXPECT_EQ(r.integer(0), std::int64_t{1} << 40);
  EXPECT_EQ(r.number(1), 2.5);
  EXPECT_TRUE(r.boolean(2));
  EXPECT_EQ(r.text(3), std::string("a\0b", 3));
  EXPECT_EQ(r.text(4), "lit");
  EXPECT_EQ(r.text(5), std::string("\x00\xff", 2));
  // Only six values came back, so index 9 is out of range and reads as empty rather than failing.
  EXPECT_EQ(r.text(9), std::nullopt);

  // The C++ type picks the Lua subtype: 1 arrives as integer but 1.0 as float, although the two
  // compare equal in Lua. Both nullptr and an empty optional become nil, and they still occupy an
  // argument position, which is why the last entry is reported.
  auto t = rt.globalFunction("types").call(1, 1.0, 1.0f, std::int8_t{1}, false, nullptr,
                                           rt.newTable(), echo, std::optional<int>{});
  EXPECT_EQ(t.text(), "integer,float,float,integer,boolean,nil,table,function,nil");

  // Results read as text the way the script prints them.
  auto texts = rt.doString("return 3, 2.5, 1e100, 4.0, true, nil");
  EXPECT_EQ(texts.text(0), "3");
  EXPECT_EQ(texts.text(1), "2.5");
  EXPECT_EQ(texts.text(2), "1e+100");
  EXPECT_EQ(texts.text(3), "4.0");
  EXPECT_EQ(texts.text(4), "true");
  EXPECT_EQ(texts.text(5), std::nullopt);
}

TEST(FunctionRef, DynamicFormTakesBoxedValues) {
  script::Runtime rt;
  ASSERT_TRUE(rt.doString(R"(
    function show(...)
      local out = {}
      for i = 1, select('#', ...) do out[i] = tostring((select(i, ...))) end
      return table.concat(out, '|'), select(5, ...) == tbl
    end
    tbl = {}
  )")
                  .ok);
  // The leading nil counts as an argument, so the table is the fifth one, and select(5, ...) ==
  // tbl checks that the same table arrives, not a copy.
  std::vector<script::Value> args{script::Value(),
                                  script::Value(true),
                                  script::Value(7),
                                  script::Value(0.25),
                                  script::Value(rt.globalTable("tbl")),
                                  script::Value("txt")};
  auto r = rt.globalFunction("show").callValues(args);
  ASSERT_TRUE(r.ok) << r.error;
  // The first four entries with their separators take 4 + 5 + 2 + 5 = 16 characters. What follows
  // is the table's printed address, which differs between runs.
  EXPECT_EQ(r.text(0).value().substr(0, 16), "nil|true|7|0.25|");
  EXPECT_TRUE(r.boolean(1));
}

TEST(FunctionRef, ScriptErrorsComeBackWithTracebackAndAreLogged) {
  lhtest::LogCapture log;
  script::Runtime rt;
  ASSERT_TRUE(rt.doString(R"(
    local function inner() error("bad thing") end
    function outer() inner() end
    function raisesTable() error(setmetatable({}, {__tostring = function() return "custom" end})) end
    function raisesNumberless() error({}) end
  )",
                          "game.lua")
                  .ok);
  auto r = rt.globalFunction("outer").call();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("bad thing"), std::string::npos);
  EXPECT_NE(r.traceback.find("stack traceback"), std::string::npos);
  EXPECT_NE(r.traceback.find("inner"), std::string::npos) << r.traceback;
  EXPECT_TRUE(log.contains("bad thing"));
  EXPECT_TRUE(log.contains("stack traceback"));
  ASSERT_FALSE(log.texts(engine::LogLevel::Error).empty());

  EXPECT_EQ(rt.globalFunction("raisesTable").call().error, "custom");
  // A table without __tostring has no text of its own, so the message names its type instead.
  EXPECT_EQ(rt.globalFunction("raisesNumberless").call().error, "(error object is a table value)");
  // The stack is restored after failures and successes alike.
  EXPECT_EQ(lua_gettop(rt.state()), 0);
}

TEST(FunctionRef, ErrorsInsideHostCallbacksNeverEscape) {
  lhtest::LogCapture log;
  script::Runtime rt;
  ASSERT_TRUE(rt.doString("function cb(x) error('callback failed ' .. x) end").ok);
  auto cb = rt.lookupAs<void(int)>("cb");
  // Lua drops the surplus second argument. The typed wrapper has to return something after a
  // failure, and that is a value-initialised result, here 0.0.
  auto withResult = rt.lookupAs<double(double, double)>("cb");
  EXPECT_NO_THROW(cb(3));
  EXPECT_NO_THROW({ EXPECT_EQ(withResult(1, 2), 0.0); });
  EXPECT_TRUE(log.contains("callback failed 3"));
}

TEST(FunctionRef, EmptyHandleReportsInsteadOfCalling) {
  lhtest::LogCapture log;
  script::FunctionRef none;
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(none);
  auto r = none.call(1);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
}

TEST(FunctionRef, HandleOutlivingItsRuntimeIsHarmless) {
  lhtest::LogCapture log;
  script::FunctionRef f;
  script::TableRef t;
  {
    script::Runtime rt;
    ASSERT_TRUE(rt.doString("function f() return 1 end; t = {a = 'x'}").ok);
    f = rt.globalFunction("f");
    t = rt.globalTable("t");
    EXPECT_TRUE(f.call().ok);
  }
  // The handle notices the runtime's end by itself: it tests false although nobody reset it.
  EXPECT_FALSE(f);
  auto r = f.call();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("gone"), std::string::npos);
  EXPECT_EQ(t.text("a"), std::nullopt);
  script::FunctionRef copy = f;
  f = {};
  copy = {};  // dropping the last copy after the runtime is gone does nothing
}

TEST(FunctionRef, HandleTakenInsideACoroutineStaysCallableAfterItEnds) {
  script::Runtime rt;
  // The handle is created while the coroutine is the running Lua thread. If it remembered that
  // thread's state, the call made after the coroutine is collected would use freed memory.
  script::Class<Keeper>(rt, "Keeper").function("keep", [](script::FunctionRef f) {
    Keeper::kept = std::move(f);
  });
  ASSERT_TRUE(rt.doString(R"(
    local co = coroutine.create(function()
      local secret = "from coroutine"
      Keeper.keep(function() return secret end)
      coroutine.yield()
    end)
    coroutine.resume(co)
    coroutine.resume(co)
    co = nil
    collectgarbage()
  )")
                  .ok);
  // The second resume let the coroutine finish and co was cleared, so the thread itself can be
  // collected here. The closure lives on through the handle, with its captured string.
  rt.fullGc();
  EXPECT_EQ(Keeper::kept.call().text(), "from coroutine");
  // Emptied while rt still exists, so the static slot carries nothing over into another test.
  Keeper::kept = {};
}

TEST(FunctionRef, DroppedHandlesAreReleasedByMaintenance) {
  script::Runtime rt;
  ASSERT_TRUE(rt.doString("weak = setmetatable({}, {__mode = 'v'})").ok);
  {
    // The table holds its values weakly, so once the chunk returns only the handle keeps the
    // function alive. The weak entry therefore shows whether the reference still exists.
    auto keep =
        rt.doString("local f = function() end; weak[1] = f; return f").values.at(0).function();
    auto copy = keep;
    rt.fullGc();
    EXPECT_FALSE(rt.doString("return weak[1] == nil").boolean(0));
    EXPECT_EQ(rt.pendingReleases(), 0u);
  }
  // Two handles died at the end of the block but only one reference is queued, because copies
  // share it.
  EXPECT_EQ(rt.pendingReleases(), 1u);
  rt.fullGc();
  EXPECT_FALSE(rt.doString("return weak[1] == nil").boolean(0)) << "released before maintenance";
  rt.maintenance();
  EXPECT_EQ(rt.pendingReleases(), 0u);
  // Maintenance only gives up the reference; the weak entry disappears when the collector next
  // runs.
  rt.fullGc();
  EXPECT_TRUE(rt.doString("return weak[1] == nil").boolean(0));
}

}  // namespace
