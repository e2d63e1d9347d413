/*
 * Measures the engine's frame loop: the cost of updating 10,000 components against a plain loop
 * over the same ones, the cost of a frame with no objects in it, and how well a paced run holds 30
 * frames per second. The engine singleton is reset before and after each benchmark, so that its
 * state does not carry over. The results are the counters, computed from clocks read in the code
 * itself.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {

constexpr int kComponents = 10000;

class Empty : public engine::ComponentOf<Empty> {
 public:
  // The barrier keeps the compiler from treating the update as empty and dropping it.
  void update() override { benchmark::ClobberMemory(); }
};

// The reference: the same objects, updated by a plain loop of virtual calls.
double plainLoopSeconds(const std::vector<std::shared_ptr<Empty>>& comps, int rounds) {
  std::vector<engine::Component*> raw;
  // The raw pointers are collected before the clock starts, so the reference time holds nothing
  // but the calls.
  for (auto& c : comps) raw.push_back(c.get());
  const auto t0 = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r)
    for (engine::Component* c : raw) c->update();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_UpdateDispatch(benchmark::State& state) {
  engine::Engine::reset();
  auto& e = engine::Engine::instance();
  e.setDeterministic(true);
  std::vector<std::shared_ptr<engine::GameObject>> objects;
  std::vector<std::shared_ptr<Empty>> comps;
  for (int i = 0; i < kComponents; ++i) {
    objects.push_back(engine::GameObject::create("o"));
    comps.push_back(objects.back()->addComponent<Empty>());
  }
  e.step(0.0);  // start them all
  double engineSeconds = 0, plainSeconds = 0;
  long frames = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    e.step(0.0);  // zero delta: no fixed ticks, only the per-frame dispatch
    engineSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Both ways are timed in turn in each iteration, so the time the library reports covers the
    // two together; only the counters tell them apart.
    plainSeconds += plainLoopSeconds(comps, 1);
    ++frames;
  }
  state.counters["engine_us_per_frame"] = engineSeconds / frames * 1e6;
  state.counters["plain_us_per_frame"] = plainSeconds / frames * 1e6;
  state.counters["ratio_engine_to_plain"] = engineSeconds / plainSeconds;
  objects.clear();
  comps.clear();
  engine::Engine::reset();
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  engine::Engine::reset();
  auto& e = engine::Engine::instance();
  e.setDeterministic(true);
  const auto t0 = std::chrono::steady_clock::now();
  long frames = 0;
  for (auto _ : state) {
    e.step(1.0 / 30);
    ++frames;
  }
  const double us = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                    static_cast<double>(frames) * 1e6;
  state.counters["engine_us_per_frame"] = us;
  // A fixed figure shown next to the measured one; nothing here compares them.
  state.counters["budget_us"] = 20;
  engine::Engine::reset();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// Paced run at 30 fps: how close the frames come to the target period (wall clock).
void BM_PacingAt30(benchmark::State& state) {
  for (auto _ : state) {
    engine::Engine::reset();
    engine::Application::setTargetFrameRate(30);
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t cpu0 = std::clock();
    engine::Engine::instance().run(16);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    // 16 frames have 15 gaps between them, so 0.5 s of wall time gives 30 fps. The counters are
    // overwritten each time and show the last iteration.
    state.counters["fps"] = 15.0 / wall;
    // std::clock counts the CPU time of the whole process: 0.05 s of it in 0.5 s gives a share of
    // 0.1, while a busy wait would push it towards 1.
    state.counters["cpu_share"] = cpu / wall;
  }
  engine::Engine::reset();
}
BENCHMARK(BM_PacingAt30)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
