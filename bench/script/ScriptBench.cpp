// Costs of crossing the binding layer, each against the bare Lua C API doing the same
// work in the same run; the ratio counters are what the targets are stated in.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "script/Class.h"
#include "script/FunctionRef.h"
#include "script/Runtime.h"

namespace {

constexpr int kCalls = 10000;

struct Bench {
  static std::int64_t add(std::int64_t a, std::int64_t b) { return a + b; }
};

struct Counter {
  std::int64_t value = 0;
  std::int64_t inc(std::int64_t by) { return value += by; }
};
// The same with a field, so member lookups go through the C __index.
struct FieldCounter : Counter {};

int rawAdd(lua_State* L) {
  lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2));
  return 1;
}

int rawInc(lua_State* L) {
  auto* c = static_cast<Counter*>(luaL_checkudata(L, 1, "RawCounter"));
  lua_pushinteger(L, c->value += luaL_checkinteger(L, 2));
  return 1;
}

int rawNew(lua_State* L) {
  new (lua_newuserdatauv(L, sizeof(Counter), 0)) Counter();
  luaL_setmetatable(L, "RawCounter");
  return 1;
}

void setUp(script::Runtime& rt) {
  script::Class<Bench>(rt, "Bench").function("add", &Bench::add);
  script::Class<Counter>(rt, "Counter").constructor<>().method("inc", &Counter::inc);
  script::Class<FieldCounter>(rt, "FieldCounter")
      .constructor<>()
      .method("inc", &FieldCounter::inc)
      .field("value", &FieldCounter::value);
  lua_State* L = rt.state();
  luaL_newmetatable(L, "RawCounter");
  lua_newtable(L);
  lua_pushcfunction(L, rawInc);
  lua_setfield(L, -2, "inc");
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushcfunction(L, rawAdd);
  lua_setfield(L, -2, "add");
  lua_pushcfunction(L, rawNew);
  lua_setfield(L, -2, "new");
  lua_setglobal(L, "Raw");
  rt.doString(R"(
    function boundStatic(n) local s = 0 for i = 1, n do s = Bench.add(i, 1) end return s end
    function rawStatic(n) local s = 0 for i = 1, n do s = Raw.add(i, 1) end return s end
    function boundMember(n) local c = Counter() for i = 1, n do c:inc(1) end return c:inc(0) end
    function fieldMember(n) local c = FieldCounter() for i = 1, n do c:inc(1) end return c.value end
    function rawMember(n) local c = Raw.new() for i = 1, n do c:inc(1) end return c:inc(0) end
    t = 0
    function update_lua(dt) t = t + dt end
  )");
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Times `bound` and `bare` (each making kCalls calls) in alternating order, so neither
// always runs on the other's warm or cold caches, and reports the per-call costs.
template <class Bound, class Bare>
void compare(benchmark::State& state, Bound bound, Bare bare) {
  double tb = 0, tr = 0;
  bool bareFirst = false;
  for (auto _ : state) {
    bareFirst = !bareFirst;
    auto t0 = Clock::now();
    if (bareFirst)
      bare();
    else
      bound();
    auto t1 = Clock::now();
    if (bareFirst)
      bound();
    else
      bare();
    auto t2 = Clock::now();
    (bareFirst ? tr : tb) += seconds(t1 - t0);
    (bareFirst ? tb : tr) += seconds(t2 - t1);
  }
  const double calls = static_cast<double>(state.iterations()) * kCalls;
  state.counters["bound_ns"] = tb / calls * 1e9;
  state.counters["bare_ns"] = tr / calls * 1e9;
  state.counters["ratio"] = tb / tr;
}

void compareLoops(benchmark::State& state, const char* bound, const char* bare) {
  script::Runtime rt;
  setUp(rt);
  auto b = rt.globalFunction(bound);
  auto r = rt.globalFunction(bare);
  compare(
      state, [&] { benchmark::DoNotOptimize(b.call(kCalls)); },
      [&] { benchmark::DoNotOptimize(r.call(kCalls)); });
}

void BM_StaticFunctionFromLua(benchmark::State& state) {
  compareLoops(state, "boundStatic", "rawStatic");
}
BENCHMARK(BM_StaticFunctionFromLua);

void BM_MemberMethodFromLua(benchmark::State& state) {
  compareLoops(state, "boundMember", "rawMember");
}
BENCHMARK(BM_MemberMethodFromLua);

void BM_MemberMethodOfClassWithFieldsFromLua(benchmark::State& state) {
  compareLoops(state, "fieldMember", "rawMember");
}
BENCHMARK(BM_MemberMethodOfClassWithFieldsFromLua);

// The host's per-frame call of update_lua(dt) through a handle, against a bare
// lua_rawgeti + lua_pushnumber + lua_pcall of the same function.
void BM_UpdateCallFromHost(benchmark::State& state) {
  script::Runtime rt;
  setUp(rt);
  auto update = rt.globalFunction("update_lua");
  lua_State* L = rt.state();
  lua_getglobal(L, "update_lua");
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  const float dt = 0.033f;
  compare(
      state,
      [&] {
        for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(update.invoke(dt));
      },
      [&] {
        for (int i = 0; i < kCalls; ++i) {
          lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
          lua_pushnumber(L, dt);
          if (lua_pcall(L, 1, 0, 0) != LUA_OK) lua_pop(L, 1);
        }
      });
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
}
BENCHMARK(BM_UpdateCallFromHost);

// The same call keeping its results (what a call whose value is read costs).
void BM_CallWithResultFromHost(benchmark::State& state) {
  script::Runtime rt;
  setUp(rt);
  rt.doString("function get(x) return x end");
  auto get = rt.globalFunction("get");
  for (auto _ : state) benchmark::DoNotOptimize(get.call(1.5));
}
BENCHMARK(BM_CallWithResultFromHost);

}  // namespace

BENCHMARK_MAIN();
