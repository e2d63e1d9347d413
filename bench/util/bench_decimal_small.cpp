// Small decimal operations where the fixed cost dominates: a 50-digit quotient in C++, and a
// sum of two 30-digit integers from a script loop. Counters:
//  - div_one_third: ns_per_op for 1 / 3 at 50 fractional digits (under 5000 wanted);
//  - script_add_30: loop_ns_per_iter (the loop with a + b), bare_ns_per_iter (the same loop
//    with a plain local assignment, measured in the same run) and ns_per_add = the difference
//    (under 1000 wanted).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/Log.h"
#include "script/Runtime.h"
#include "util/ComputeStringFloat.h"
#include "util/DecimalBindings.h"

namespace {

using Sqrt::ComputeStringFloat;
using Clock = std::chrono::steady_clock;

void BM_DivideOneThird(benchmark::State& state) {
  ComputeStringFloat::setDividResaultPrecision(50);
  const std::string expected = "0." + std::string(50, '3');
  if ((ComputeStringFloat(1) / ComputeStringFloat(3)).ToString() != expected) {
    state.SkipWithError("1 / 3 is not 0.333... at 50 digits");
    return;
  }
  for (auto _ : state) {
    const ComputeStringFloat r = ComputeStringFloat(1) / ComputeStringFloat(3);
    benchmark::DoNotOptimize(r.Body().data());
  }
  state.counters["ns_per_op"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DivideOneThird)->Name("div_one_third");

constexpr int kLoop = 100000;

void BM_ScriptAdd30(benchmark::State& state) {
  engine::Log::setSink([](engine::LogLevel, std::string_view) {});
  script::Runtime rt;
  publishDecimal(rt);
  const auto setup = rt.doString(
      "local Int = Sqrt.ComputeStringInt\n"
      "local a = Int('123456789012345678901234567890')\n"
      "local b = Int('987654321098765432109876543210')\n"
      "function withAdd(n) local r for i = 1, n do r = a + b end return tostring(r) end\n"
      "function bare(n) local r for i = 1, n do r = a end return tostring(r) end\n",
      "=bench");
  if (!setup) {
    state.SkipWithError(setup.error.c_str());
    return;
  }
  const auto check = rt.callGlobal("withAdd", 1);
  if (!check || check.text() != "1111111110111111111011111111100") {
    state.SkipWithError("script sum is wrong");
    return;
  }
  double addNs = 0, bareNs = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    benchmark::DoNotOptimize(rt.callGlobal("withAdd", kLoop).ok);
    addNs += std::chrono::duration<double, std::nano>(Clock::now() - t).count();
    t = Clock::now();
    benchmark::DoNotOptimize(rt.callGlobal("bare", kLoop).ok);
    bareNs += std::chrono::duration<double, std::nano>(Clock::now() - t).count();
    rt.fullGc();
  }
  const double n = static_cast<double>(state.iterations()) * kLoop;
  state.counters["loop_ns_per_iter"] = addNs / n;
  state.counters["bare_ns_per_iter"] = bareNs / n;
  state.counters["ns_per_add"] = (addNs - bareNs) / n;
}
BENCHMARK(BM_ScriptAdd30)->Name("script_add_30")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
