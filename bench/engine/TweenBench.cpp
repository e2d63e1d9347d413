/*
 * Times one manager update of 10,000 looping tweens against a plain loop that eases and writes the
 * same transforms, and reports both times and their ratio. The two sides take turns within each
 * iteration, each advancing by kDt, so both move on by one frame per iteration.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTweens = 10000;
constexpr double kDt = 1.0 / 60;

double since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// 10,000 transforms, each moved by an endless back-and-forth tween of 2 s with out-quad, against
// a hand-written loop computing the same eased positions into the same transforms.
void BM_Tweens10000(benchmark::State& state) {
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(true);
  std::vector<std::shared_ptr<engine::GameObject>> objects;
  // Plain pointers, valid only as long as objects holds the game objects.
  std::vector<engine::Transform*> transforms;
  for (int i = 0; i < kTweens; ++i) {
    objects.push_back(engine::GameObject::create("o"));
    transforms.push_back(&objects.back()->transform());
    engine::Tweens::localMove(*transforms.back(), {100, float(i), 0}, 2)
        ->setEase(engine::Ease::OutQuad)
        .setLoops(-1, engine::LoopType::Yoyo);
  }
  engine::TweenManager::update(kDt, kDt);  // they start: start values read
  const engine::Vector3 start{0, 0, 0};
  std::vector<engine::Vector3> ends;
  for (int i = 0; i < kTweens; ++i) ends.push_back({100, float(i), 0});
  double tweenSeconds = 0, handSeconds = 0, handTime = 0;
  long n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    engine::TweenManager::update(kDt, kDt);
    tweenSeconds += since(t0);

    handTime += kDt;
    t0 = Clock::now();
    // Folds handTime into runs of 2 s. At 2.5 s, run is 1 and t is 0.5; odd runs go backwards, so
    // t becomes 1.5, the ease input is 0.75 and out-quad gives 0.9375, an x of 93.75.
    const double runs = handTime / 2;
    const int run = static_cast<int>(runs);
    double t = handTime - run * 2.0;
    if (run % 2 == 1) t = 2 - t;
    for (int i = 0; i < kTweens; ++i) {
      // Per object, as the tweens do: each has its own curve and ends.
      const float ei = engine::Easing::evaluate(engine::Ease::OutQuad, static_cast<float>(t / 2));
      transforms[i]->setLocalPosition(start + (ends[i] - start) * ei);
    }
    handSeconds += since(t0);
    ++n;
  }
  state.counters["tween_us_per_frame"] = tweenSeconds / double(n) * 1e6;
  state.counters["hand_us_per_frame"] = handSeconds / double(n) * 1e6;
  state.counters["ratio_tween_to_hand"] = tweenSeconds / handSeconds;
  // Reported beside the measured ratio for comparison; nothing here checks it.
  state.counters["budget_ratio"] = 1.2;
  // The tweens are dropped while the transforms they move still exist; objects lives until the
  // function returns.
  engine::TweenManager::clear();
  engine::Engine::reset();
}
BENCHMARK(BM_Tweens10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
