// The hand-over of ad notifications from the SDK's threads to the main thread: 4 threads
// report 10,000 notifications (each copying its script function under the fields' lock, as the
// SDK's listeners do) while the main thread takes them one at a time and calls the function,
// outside the queue's lock.
//
// BM_AdNotificationsOverOneSecond is the load the host is built for: the 10,000 arrive spread
// over one second. add_ns is the time one report spends handing its notification over,
// take_ns the main thread's time to take one and call it; handover_ns, their sum, is the cost
// each notification adds (target: at most 200 ns).
//
// BM_AdNotificationAlone is the same work on one thread, with nothing in its way.
//
// The two burst benchmarks send all 10,000 at once, every thread fighting for the lock: the
// peer is a bare mutex-guarded deque of integers, and ratio_to_bare_queue is how much the
// entries' strings and functions add to it under that contention.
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

// A placement id of the usual length, one per thread.
std::string placementOf(int thread) {
  std::string id = "b5f8e2a1c0";
  id.back() = static_cast<char>('0' + thread % 10);
  return id;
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
            e.placementId = placementOf(t);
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

void BM_AdNotificationsOverOneSecond(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  XToponNotifications n;
  long long calls = 0;
  n.setIfEmpty(&XToponCallbackFields::reward_loaded_callback,
               XToponCallback([&calls](const std::string& id) { calls += id.size() > 0; }));
  const auto gap = std::chrono::microseconds(1'000'000 / kEach);  // per thread
  std::atomic<long long> addNs{0};
  long long takeNs = 0;
  for (auto _ : state) {
    burst(
        [&](int t) {
          long long spent = 0;
          auto next = Clock::now() + gap * t / kThreads;
          for (int i = 0; i < kEach; ++i) {
            std::this_thread::sleep_until(next);
            next += gap;
            auto t0 = Clock::now();
            XToponCallbackObj e;
            e.placementId = placementOf(t);
            e.callback = n.copy(&XToponCallbackFields::reward_loaded_callback);
            n.add(std::move(e), "bench: ");
            spent +=
                std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
          }
          addNs += spent;
        },
        [&]() -> int {
          auto t0 = Clock::now();
          auto e = n.take();
          if (!e) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            return 0;
          }
          e->callback(e->placementId);
          takeNs += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
          return 1;
        });
  }
  benchmark::DoNotOptimize(calls);
  const double count = static_cast<double>(state.iterations()) * kTotal;
  state.counters["add_ns"] = static_cast<double>(addNs.load()) / count;
  state.counters["take_ns"] = static_cast<double>(takeNs) / count;
  state.counters["handover_ns"] = static_cast<double>(addNs.load() + takeNs) / count;
}

// The hand-over's own work, with no other thread in the way: one report added and taken and its
// function called, per iteration.
void BM_AdNotificationAlone(benchmark::State& state) {
  XToponNotifications n;
  long long calls = 0;
  n.setIfEmpty(&XToponCallbackFields::reward_loaded_callback,
               XToponCallback([&calls](const std::string& id) { calls += id.size() > 0; }));
  const std::string id = placementOf(0);
  for (auto _ : state) {
    XToponCallbackObj e;
    e.placementId = id;
    e.callback = n.copy(&XToponCallbackFields::reward_loaded_callback);
    n.add(std::move(e), "bench: ");
    auto got = n.take();
    got->callback(got->placementId);
  }
  benchmark::DoNotOptimize(calls);
}

}  // namespace

BENCHMARK(BM_AdNotificationAlone);
BENCHMARK(BM_AdNotificationsOverOneSecond)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQueueHandOver)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdNotificationHandOver)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
