// The two heavy map operations at their limits.
//
// worst_find_path: the request that makes the bounded walker work longest. Every step of the
// walk costs one neighbour test when the straight step is free, but two simulated side walks
// of up to 100 tests each (plus up to 8 turns) when it is blocked; and a request ends after 99
// steps. So the worst case is a walk whose straight step is blocked at all 99 steps while both
// side walks run their full 100 tests: the start right under the middle of a long wall, with
// the target far behind it. The side walks hug the wall without reaching an end or the
// target, tie, and the walker slides right along the wall until the step limit drops the
// path. Counters: ns_per_query, cells_asked (neighbour tests in one request, counted on a
// copy of the grid; the bound is 99 * 209) and path_kept (0: the path is dropped).
// Two more requests of the same 20,399 tests take other ways through the walker: the target
// just behind the wall (within a side walk's reach, so every cell it stands on is checked for
// being beside the target), and the wall along the grid's edge (the cells around the walkers
// are not all on the grid, so each is checked for that).
// worst_walk_bare_cells runs the same walk over a context that only knows the wall, asked
// about every cell through the finder's interface: the cost of asking one cell at a time.
//
// load_layout_1000: MapInfo::Reload of a 1000 x 1000 layout text (30% blocked, 10% grass,
// 1000 shelters and 1000 waters, every number a text as the editor writes it) against
// nlohmann::json::parse of the same text, interleaved in the same run. Counters: ns_per_load;
// parse_ns (parsing and freeing the parsed value, as any user of the parser pays) with
// ratio = load / parse_ns; parse_only_ns (up to the parsed value, before it is freed) with
// ratio_to_parse_only. At most 1.5 wanted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "map/IPathFinder.h"
#include "map/MapGridType.h"
#include "map/MapInfo.h"
#include "map/PathManager.h"
#include "map/SceneInfo.h"
#include "map/SimplePathFinder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWalkColumns = 700;
constexpr int kWalkRows = 500;
constexpr int kWallFrom = 50, kWallTo = 650;  // far beyond what a walk can reach
constexpr int kStartX = 300, kTargetX = 300;

// A wall across the grid at `wallRow`, the start right under its middle.
struct Wall {
  int wallRow, startY, targetY;
  bool has(int x, int y) const { return y == wallRow && x >= kWallFrom && x <= kWallTo; }
};
constexpr Wall kFarBehind{150, 149, 450};
constexpr Wall kJustBehind{150, 149, 152};
constexpr Wall kAtTheEdge{2, 1, 300};

// The same cells as the map, counting every question.
class CountingCells : public PathFinder::IPathFinder {
 public:
  explicit CountingCells(Wall wall) : wall_(wall) {}
  bool isWalkable(std::int32_t x, std::int32_t y) override {
    ++asked;
    return !wall_.has(x, y);
  }
  std::int64_t asked = 0;

 private:
  Wall wall_;
};

void worstFindPath(benchmark::State& state, Wall wall) {
  engine::Log::setSink([](engine::LogLevel, std::string_view) {});
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(true);
  auto map = engine::GameObject::create("Ground")->addComponent<MapInfo>();
  map->gridX = kWalkColumns;
  map->gridY = kWalkRows;
  map->gridSize = 1;
  map->Create();
  for (int x = kWallFrom; x <= kWallTo; ++x)
    map->setGridInfo(x, wall.wallRow, MapGridType::Walk_Unable);
  auto manager = PathFinder::PathManager::Instance();

  auto cells = std::make_shared<CountingCells>(wall);
  PathFinder::SimplePathFinder counted(cells);
  counted.findPath(kStartX, wall.startY, kTargetX, wall.targetY);

  const float sx = kStartX + 0.5f, sz = wall.startY + 0.5f;
  const float tx = kTargetX + 0.5f, tz = wall.targetY + 0.5f;
  manager->findPath(sx, sz, tx, tz);
  if (manager->pathFinder()->pathPoint() != counted.pathPoint()) {
    state.SkipWithError("the map and the counted copy disagree");
    return;
  }
  for (auto _ : state) {
    manager->findPath(sx, sz, tx, tz);
    benchmark::DoNotOptimize(manager->pathFinder()->pathPoint().data());
  }
  state.counters["ns_per_query"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["cells_asked"] = static_cast<double>(cells->asked);
  state.counters["path_kept"] = manager->pathFinder()->pathPoint().empty() ? 0 : 1;
  engine::Engine::reset();
}

void BM_WorstFindPath(benchmark::State& state) { worstFindPath(state, kFarBehind); }
BENCHMARK(BM_WorstFindPath)->Name("worst_find_path");
void BM_WorstFindPathJustBehind(benchmark::State& state) { worstFindPath(state, kJustBehind); }
BENCHMARK(BM_WorstFindPathJustBehind)->Name("worst_find_path/target_just_behind_the_wall");
void BM_WorstFindPathAtTheEdge(benchmark::State& state) { worstFindPath(state, kAtTheEdge); }
BENCHMARK(BM_WorstFindPathAtTheEdge)->Name("worst_find_path/wall_at_the_grid_edge");

// The walker alone over a context that only knows the wall: what the map's answers add.
void BM_WorstWalkBareCells(benchmark::State& state) {
  auto cells = std::make_shared<CountingCells>(kFarBehind);
  PathFinder::SimplePathFinder finder(cells);
  for (auto _ : state) {
    finder.findPath(kStartX, kFarBehind.startY, kTargetX, kFarBehind.targetY);
    benchmark::DoNotOptimize(finder.pathPoint().data());
  }
  state.counters["ns_per_query"] =
      benchmark::Counter(static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorstWalkBareCells)->Name("worst_walk_bare_cells");

std::string layout1000() {
  constexpr int kSide = 1000;
  SceneInfo info;
  info.name = "bench";
  info.mapGridX = std::to_string(kSide);
  info.mapGridY = std::to_string(kSide);
  info.mapGridSize = std::to_string(1);
  info.mapOffsetX = std::to_string(0);
  info.mapOffsetY = std::to_string(0);
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y) {
      const int index = y + x * kSide;
      const int k = (x * 7 + y * 13) % 10;
      if (k < 3)
        info.unableGrids.push_back(std::to_string(index));
      else if (k == 3)
        info.grassGrids.push_back(std::to_string(index));
      if (index % 997 == 0) info.shelters.push_back(std::to_string(index));
      if (index % 991 == 0) info.waters.push_back(std::to_string(index));
    }
  return info.toJson();
}

void BM_LoadLayout1000(benchmark::State& state) {
  engine::Log::setSink([](engine::LogLevel, std::string_view) {});
  engine::Engine::reset();
  auto map = engine::GameObject::create("Ground")->addComponent<MapInfo>();
  const std::string text = layout1000();
  map->Reload(text);
  if (map->gridX != 1000 || map->gridY != 1000 ||
      map->getGridInfo(0, 0) != MapGridType::Walk_Unable || map->shelters.size() != 1004) {
    state.SkipWithError("the layout did not load as written");
    return;
  }
  double loadNs = 0, parseNs = 0, parseOnlyNs = 0;
  for (auto _ : state) {
    auto t = Clock::now();
    map->Reload(text);
    benchmark::DoNotOptimize(map->gridInfo.data());
    loadNs += std::chrono::duration<double, std::nano>(Clock::now() - t).count();
    t = Clock::now();
    {
      auto json = nlohmann::json::parse(text);
      benchmark::DoNotOptimize(&json);
      parseOnlyNs += std::chrono::duration<double, std::nano>(Clock::now() - t).count();
    }
    parseNs += std::chrono::duration<double, std::nano>(Clock::now() - t).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ns_per_load"] = loadNs / n;
  state.counters["parse_ns"] = parseNs / n;
  state.counters["ratio"] = loadNs / parseNs;
  state.counters["parse_only_ns"] = parseOnlyNs / n;
  state.counters["ratio_to_parse_only"] = loadNs / parseOnlyNs;
  state.counters["text_bytes"] = static_cast<double>(text.size());
  engine::Engine::reset();
}
BENCHMARK(BM_LoadLayout1000)->Name("load_layout_1000")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
