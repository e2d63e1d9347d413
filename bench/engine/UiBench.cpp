#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct Ui {
  std::shared_ptr<engine::GameObject> canvas;
  std::vector<std::shared_ptr<engine::GameObject>> rows;
  std::vector<std::shared_ptr<engine::GameObject>> cells;
};

// 1,000 images: 20 rows under the canvas, 50 cells in each, laid out by horizontal groups.
Ui makeCanvas() {
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(true);
  engine::registerUiComponents();
  Ui ui;
  engine::GameObject::create("EventSystem")->addComponent<engine::EventSystem>();
  ui.canvas = engine::GameObject::create("Canvas");
  ui.canvas->addComponent<engine::Canvas>();
  ui.canvas->addComponent<engine::GraphicRaycaster>();
  for (int r = 0; r < 20; ++r) {
    auto row = engine::GameObject::create("Row");
    row->transform().setParent(&ui.canvas->transform(), false);
    auto rt = engine::RectTransform::of(*row);
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 0});
    rt->setPivot({0, 0});
    rt->setSizeDelta({0, 30});
    rt->setAnchoredPosition({0, float(r) * 35});
    row->addComponent<engine::HorizontalLayoutGroup>();
    for (int c = 0; c < 50; ++c) {
      auto cell = engine::GameObject::create("Cell");
      cell->transform().setParent(&row->transform(), false);
      cell->addComponent<engine::Image>();
      cell->addComponent<engine::LayoutElement>();
      ui.cells.push_back(cell);
    }
    ui.rows.push_back(row);
  }
  engine::Engine::instance().step(1.0 / 30);  // lays it out once
  return ui;
}

double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The least any hit test can do: the 1,000 rectangles already in screen space, tested in a loop.
double floorNsPerEvent(const Ui& ui, const engine::Vector2& point, int rounds) {
  struct Box {
    float x0, y0, x1, y1;
  };
  std::vector<Box> boxes;
  for (const auto& c : ui.cells) {
    engine::Vector3 corners[4];
    engine::RectTransform::of(*c)->getWorldCorners(corners);
    boxes.push_back({corners[0].x, corners[0].y, corners[2].x, corners[2].y});
  }
  std::size_t hits = 0;
  const double t0 = threadCpuSeconds();
  for (int k = 0; k < rounds; ++k) {
    for (const Box& b : boxes)
      hits += point.x >= b.x0 && point.x < b.x1 && point.y >= b.y0 && point.y < b.y1;
    benchmark::DoNotOptimize(hits);
  }
  return (threadCpuSeconds() - t0) / rounds * 1e9;
}

// One pointer event over the 1,000 images, through the event system. Counters: us_per_event
// (wall clock), cpu_us_per_event (this thread's CPU time, steadier on a busy machine; the target
// is under 20), floor_ns_per_event (a plain loop over the rectangles in screen space) and ratio
// (ours over the floor, both in CPU time).
void BM_HitTest1000(benchmark::State& state) {
  Ui ui = makeCanvas();
  auto* system = engine::EventSystem::current();
  // A point over a cell of the top row: every rectangle is still tested.
  const engine::Vector2 point{400, 19 * 35 + 10};
  system->raycastAll(point);  // the first event after a change to the tree flattens it
  std::size_t hits = 0;
  const auto t0 = Clock::now();
  const double c0 = threadCpuSeconds();
  long n = 0;
  for (auto _ : state) {
    auto results = system->raycastAll(point);
    hits += results.size();
    benchmark::DoNotOptimize(results);
    ++n;
  }
  const double cpu = (threadCpuSeconds() - c0) / double(n);
  const double floor = floorNsPerEvent(ui, point, 20000);
  state.counters["us_per_event"] = since(t0) / double(n) * 1e6;
  state.counters["cpu_us_per_event"] = cpu * 1e6;
  state.counters["budget_us"] = 20;
  state.counters["floor_ns_per_event"] = floor;
  state.counters["ratio"] = cpu * 1e9 / floor;
  state.counters["hits"] = double(hits) / double(n);
  engine::Engine::reset();
}
BENCHMARK(BM_HitTest1000)->Unit(benchmark::kMicrosecond);

void BM_LayoutRebuild1000(benchmark::State& state) {
  Ui ui = makeCanvas();
  std::vector<std::shared_ptr<engine::RectTransform>> rects;
  for (auto& c : ui.cells) rects.push_back(engine::RectTransform::of(*c));
  double seconds = 0;
  long n = 0;
  for (auto _ : state) {
    for (auto& r : rects) engine::LayoutRebuilder::markLayoutForRebuild(*r);
    const auto t0 = Clock::now();
    engine::LayoutRebuilder::rebuildPending();
    seconds += since(t0);
    ++n;
  }
  state.counters["us_per_rebuild"] = seconds / double(n) * 1e6;
  state.counters["budget_us"] = 1000;
  engine::Engine::reset();
}
BENCHMARK(BM_LayoutRebuild1000)->Unit(benchmark::kMicrosecond);

// The least a pass over the marked rectangles can do: each one's weak handle opened, its parent
// looked at and its rectangle read, the rectangle remembered in a set.
double floorPassSeconds(const std::vector<std::weak_ptr<engine::RectTransform>>& rects) {
  std::unordered_set<const engine::RectTransform*> seen;
  seen.reserve(rects.size());
  float sum = 0;
  const auto t0 = Clock::now();
  for (const auto& w : rects) {
    auto rt = w.lock();
    if (!rt || !rt->gameObject()) continue;
    if (engine::RectTransform* p = rt->parentRect()) sum += p->lastRect().width;
    sum += rt->lastRect().width;
    seen.insert(rt.get());
  }
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(seen.size());
  return since(t0);
}

// 100,000 new images marked in one frame (100 plain panels of 1,000, so each image is its own
// layout root), then the end-of-frame pass. Counters: ms_per_pass (the target is under 100),
// floor_ms_per_pass (a hand-written loop over the same rectangles, floorPassSeconds) and ratio.
void BM_LayoutPass100kMarked(benchmark::State& state) {
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(true);
  engine::registerUiComponents();
  auto canvas = engine::GameObject::create("Canvas");
  canvas->addComponent<engine::Canvas>();
  std::vector<std::shared_ptr<engine::GameObject>> images;
  std::vector<std::weak_ptr<engine::RectTransform>> rects;
  for (int p = 0; p < 100; ++p) {
    auto panel = engine::GameObject::create("Panel");
    panel->transform().setParent(&canvas->transform(), false);
    engine::RectTransform::of(*panel)->setSizeDelta({400, 400});
    for (int i = 0; i < 1000; ++i) {
      auto image = engine::GameObject::create("Image");
      image->transform().setParent(&panel->transform(), false);
      image->addComponent<engine::Image>();
      rects.push_back(engine::RectTransform::of(*image));
      images.push_back(image);
    }
  }
  engine::Engine::instance().step(1.0 / 30);
  double seconds = 0, floor = 0;
  long n = 0;
  for (auto _ : state) {
    for (auto& w : rects) engine::LayoutRebuilder::markLayoutForRebuild(*w.lock());
    const auto t0 = Clock::now();
    engine::LayoutRebuilder::rebuildPending();
    seconds += since(t0);
    floor += floorPassSeconds(rects);
    ++n;
  }
  state.counters["marked"] = double(rects.size());
  state.counters["ms_per_pass"] = seconds / double(n) * 1e3;
  state.counters["budget_ms"] = 100;
  state.counters["floor_ms_per_pass"] = floor / double(n) * 1e3;
  state.counters["ratio"] = seconds / floor;
  state.counters["work_per_rect"] =
      double(engine::LayoutRebuilder::lastPassWork()) / double(rects.size());
  engine::Engine::reset();
}
BENCHMARK(BM_LayoutPass100kMarked)->Unit(benchmark::kMillisecond)->Iterations(5);

// A frame of the 1,000-rectangle canvas with nothing dirty against a frame of an empty engine.
void BM_CleanFrame(benchmark::State& state) {
  double empty = 0;
  {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    const auto t0 = Clock::now();
    for (int i = 0; i < 2000; ++i) engine::Engine::instance().step(1.0 / 30);
    empty = since(t0) / 2000;
  }
  Ui ui = makeCanvas();
  const auto t0 = Clock::now();
  long n = 0;
  for (auto _ : state) {
    engine::Engine::instance().step(1.0 / 30);
    ++n;
  }
  const double frame = since(t0) / double(n);
  state.counters["us_per_clean_frame"] = frame * 1e6;
  state.counters["us_per_empty_engine_frame"] = empty * 1e6;
  state.counters["pending_rebuilds"] = double(engine::LayoutRebuilder::pendingCount());
  engine::Engine::reset();
}
BENCHMARK(BM_CleanFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
