// A path query on a 200 x 200 grid with obstacles, through PathManager (world points in, cells
// out), against a plain breadth-first search over the same cells written here. Counters:
// ns_per_query (ours), bfs_ns_per_query, ratio (BFS time over ours: above 1 = ours faster) and
// reached (share of our queries whose path ends on the target; BFS always finds one when it
// exists, the bounded walker does not).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "map/MapGridType.h"
#include "map/MapInfo.h"
#include "map/PathManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSide = 200;

struct Query {
  int sx, sy, ex, ey;
};

// Scattered blocks (about 12% of the cells) and a few walls with gaps.
std::vector<std::vector<std::int32_t>> obstacles() {
  std::vector<std::vector<std::int32_t>> cells(kSide, std::vector<std::int32_t>(kSide, 0));
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> pct(0, 99);
  for (auto& row : cells)
    for (auto& c : row)
      if (pct(rng) < 12) c = MapGridType::Walk_Unable;
  for (int wall = 25; wall < kSide; wall += 50)
    for (int y = 0; y < kSide; ++y)
      if (y % 40 != 0)
        cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(wall)] =
            MapGridType::Walk_Unable;
  return cells;
}

std::vector<Query> queries(const std::vector<std::vector<std::int32_t>>& cells) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> any(0, kSide - 1), near(-60, 60);
  std::vector<Query> out;
  while (out.size() < 256) {
    Query q{any(rng), any(rng), 0, 0};
    q.ex = q.sx + near(rng);
    q.ey = q.sy + near(rng);
    if (q.ex < 0 || q.ey < 0 || q.ex >= kSide || q.ey >= kSide) continue;
    if (cells[q.sy][q.sx] != 0 || cells[q.ey][q.ex] != 0) continue;
    if (q.sx == q.ex && q.sy == q.ey) continue;
    out.push_back(q);
  }
  return out;
}

// Reference: 8-neighbour BFS inside the grid; returns the number of steps, or -1.
class Bfs {
 public:
  explicit Bfs(const std::vector<std::vector<std::int32_t>>& cells) : cells_(cells) {}
  int run(const Query& q) {
    dist_.assign(kSide * kSide, -1);
    queue_.clear();
    dist_[q.sy * kSide + q.sx] = 0;
    queue_.push_back(q.sy * kSide + q.sx);
    while (!queue_.empty()) {
      const int at = queue_.front();
      queue_.pop_front();
      const int x = at % kSide, y = at / kSide;
      if (x == q.ex && y == q.ey) return dist_[at];
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
          const int n = ny * kSide + nx;
          if (dist_[n] >= 0 || cells_[ny][nx] == MapGridType::Walk_Unable) continue;
          dist_[n] = dist_[at] + 1;
          queue_.push_back(n);
        }
    }
    return -1;
  }

 private:
  const std::vector<std::vector<std::int32_t>>& cells_;
  std::vector<int> dist_;
  std::deque<int> queue_;
};

void BM_PathQuery200(benchmark::State& state) {
  engine::Log::setSink([](engine::LogLevel, std::string_view) {});
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(true);
  auto map = engine::GameObject::create("Ground")->addComponent<MapInfo>();
  map->gridX = kSide;
  map->gridY = kSide;
  map->gridSize = 1;
  map->Create();
  map->gridInfo = obstacles();
  auto manager = PathFinder::PathManager::Instance();
  const auto list = queries(map->gridInfo);
  Bfs bfs(map->gridInfo);

  Clock::duration oursTime{}, refTime{};
  std::size_t i = 0, reached = 0, asked = 0;
  for (auto _ : state) {
    const Query& q = list[i++ % list.size()];
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(bfs.run(q));
    auto t1 = Clock::now();
    manager->findPath(q.sx + 0.5f, q.sy + 0.5f, q.ex + 0.5f, q.ey + 0.5f);
    const auto& path = manager->pathFinder()->pathPoint();
    benchmark::DoNotOptimize(path.data());
    auto t2 = Clock::now();
    refTime += t1 - t0;
    oursTime += t2 - t1;
    ++asked;
    if (!path.empty() && path.back() == engine::Vector2(q.ex, q.ey)) ++reached;
  }
  const double n = static_cast<double>(state.iterations());
  const double ours = std::chrono::duration<double, std::nano>(oursTime).count() / n;
  const double ref = std::chrono::duration<double, std::nano>(refTime).count() / n;
  state.counters["ns_per_query"] = ours;
  state.counters["bfs_ns_per_query"] = ref;
  state.counters["ratio"] = ref / ours;
  state.counters["reached"] = asked ? static_cast<double>(reached) / static_cast<double>(asked) : 0;
  engine::Engine::reset();
}
BENCHMARK(BM_PathQuery200);

}  // namespace

BENCHMARK_MAIN();
