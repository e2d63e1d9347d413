// Handing out and taking back a pooled copy of a 10-object template, against instantiating and
// destroying the same template. Counters: ns_per_pair (pool), instantiate_ns_per_pair and
// ratio (instantiate over pool: the target is at least 10).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"
#include "engine/Transform.h"
#include "pool_sound/Pool.h"

namespace {

using Clock = std::chrono::steady_clock;

std::shared_ptr<engine::GameObject> makeTemplate() {
  auto root = engine::GameObject::create("Enemy");
  engine::Transform* parent = &root->transform();
  for (int i = 0; i < 9; ++i) {  // root + 9 = 10 objects, nested three deep
    auto child = engine::GameObject::create("Part" + std::to_string(i));
    child->transform().setParent(i % 3 == 0 ? &root->transform() : parent);
    parent = &child->transform();
  }
  return root;
}

void BM_PoolPairVsInstantiate(benchmark::State& state) {
  engine::Log::setSink([](engine::LogLevel, std::string_view) {});
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(true);
  // Arg 1: handed out active (the usual case); 0: left inactive, which skips the engine's
  // activation walk over the copy's ten objects.
  const bool activate = state.range(0) != 0;
  auto templ = makeTemplate();
  auto holder = engine::GameObject::create("Pools");
  Pool pool("enemies", templ, holder.get(), 4, PoolInflationType::INCREMENT);
  Clock::duration pooled{}, made{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto go = pool.NextAvailableObject(activate);
    pool.ReturnObjectToPool(*go->getComponent<PoolObject>());
    benchmark::DoNotOptimize(go.get());
    auto t1 = Clock::now();
    auto copy = engine::instantiate(*templ);
    engine::Engine::instance().destroyNow(*copy);
    benchmark::DoNotOptimize(copy.get());
    auto t2 = Clock::now();
    pooled += t1 - t0;
    made += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double p = std::chrono::duration<double, std::nano>(pooled).count() / n;
  const double m = std::chrono::duration<double, std::nano>(made).count() / n;
  state.counters["ns_per_pair"] = p;
  state.counters["instantiate_ns_per_pair"] = m;
  state.counters["ratio"] = m / p;
  engine::Engine::reset();
}
BENCHMARK(BM_PoolPairVsInstantiate)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
