// The hand-over of ad notifications from the SDK's threads to the main thread: 4 threads
// report 10,000 notifications (each copying its script function under the fields' lock, as the
// SDK's listeners do) while the main thread takes them one at a time and calls the function,
// outside the queue's lock. The time per iteration is the whole burst; ns_per_notification is
// that time over the 10,000 (target: at most 200 ns). The peer is the same burst through a bare
// mutex-guarded deque of integers, and ratio_to_bare_queue is how much the entries' strings and
// functions add to it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/XToponNotifications.h"

namespace {

constexpr int kThreads = 4;
constexpr int kEach = 2500;
constexpr int kTotal = kThreads * kEach;

// Runs one burst: producers(t) on kThreads threads, consume() on this one until it has seen
// kTotal entries. Returns the seconds it took.
template <class Produce, class Consume>
double burst(Produce produce, Consume consume) {
  std::atomic<bool> go{false};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t)
    producers.emplace_back([&, t] {
      while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
      produce(t);
    });
  auto start = std::chrono::steady_clock::now();
  go.store(true, std::memory_order_release);
  int seen = 0;
  while (seen < kTotal) seen += consume();
  auto end = std::chrono::steady_clock::now();
  for (auto& p : producers) p.join();
  return std::chrono::duration<double>(end - start).count();
}

double gBareSeconds = 0;  // the peer's time per burst, measured first

void BM_BareQueueHandOver(benchmark::State& state) {
  std::mutex m;
  std::deque<int> q;
  long long sum = 0;
  double total = 0;
  for (auto _ : state) {
    double s = burst(
        [&](int t) {
          for (int i = 0; i < kEach; ++i) {
            std::lock_guard lock(m);
            q.push_back(t * kEach + i);
          }
        },
        [&]() -> int {
          std::optional<int> v;
          {
            std::lock_guard lock(m);
            if (!q.empty()) {
              v = q.front();
              q.pop_front();
            }
          }
          if (!v) return 0;
          sum += *v;
          return 1;
        });
    state.SetIterationTime(s);
    total += s;
  }
  benchmark::DoNotOptimize(sum);
  gBareSeconds = total / static_cast<double>(state.iterations());
  state.counters["ns_per_notification"] = gBareSeconds * 1e9 / kTotal;
}

void BM_AdNotificationHandOver(benchmark::State& state) {
  XToponNotifications n;
  long long calls = 0;
  n.setIfEmpty(&XToponCallbackFields::reward_loaded_callback,
               XToponCallback([&calls](const std::string& id) { calls += id.size() > 0; }));
  double total = 0;
  for (auto _ : state) {
    double s = burst(
        [&](int t) {
          for (int i = 0; i < kEach; ++i) {
            XToponCallbackObj e;
            e.placementId = "b" + std::to_string(t) + "0000000000";
            e.callback = n.copy(&XToponCallbackFields::reward_loaded_callback);
            n.add(std::move(e), "bench: ");
          }
        },
        [&]() -> int {
          auto e = n.take();
          if (!e) return 0;
          e->callback(e->placementId);
          return 1;
        });
    state.SetIterationTime(s);
    total += s;
  }
  benchmark::DoNotOptimize(calls);
  double seconds = total / static_cast<double>(state.iterations());
  state.counters["ns_per_notification"] = seconds * 1e9 / kTotal;
  if (gBareSeconds > 0) state.counters["ratio_to_bare_queue"] = seconds / gBareSeconds;
}

}  // namespace

BENCHMARK(BM_BareQueueHandOver)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdNotificationHandOver)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
