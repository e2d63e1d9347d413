#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace {

// Seconds per frame of an empty scene with `waiting` key events due far ahead.
double frameSeconds(int waiting, int frames) {
  engine::Engine::reset();
  engine::Input::reset();
  auto& e = engine::Engine::instance();
  e.setDeterministic(true);
  for (int i = 0; i < waiting; ++i) {
    engine::InputEvent key;
    key.kind = engine::InputEvent::Kind::KeyDown;
    key.name = "a";
    key.frame = 1000000000LL + i;
    engine::Input::inject(key);
  }
  const auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) e.step(1.0 / 30);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  engine::Input::reset();
  engine::Engine::reset();
  return s / frames;
}

// A frame's cost with 400,000 events still waiting, against the same frame with 4,000: the
// waiting events cost nothing until they are due, however many there are.
void BM_FrameWithManyWaitingEvents(benchmark::State& state) {
  double many = 0, few = 0;
  for (auto _ : state) {
    many += frameSeconds(400000, 2000);
    few += frameSeconds(4000, 2000);
  }
  state.counters["us_per_frame_400k_waiting"] = many / state.iterations() * 1e6;
  state.counters["us_per_frame_4k_waiting"] = few / state.iterations() * 1e6;
  state.counters["ratio_400k_to_4k"] = many / few;
}
BENCHMARK(BM_FrameWithManyWaitingEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
