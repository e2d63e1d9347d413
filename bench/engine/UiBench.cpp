#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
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

void BM_HitTest1000(benchmark::State& state) {
  Ui ui = makeCanvas();
  auto* system = engine::EventSystem::current();
  // A point over a cell of the top row: the walk still visits every rectangle.
  const engine::Vector2 point{400, 19 * 35 + 10};
  std::size_t hits = 0;
  const auto t0 = Clock::now();
  long n = 0;
  for (auto _ : state) {
    auto results = system->raycastAll(point);
    hits += results.size();
    benchmark::DoNotOptimize(results);
    ++n;
  }
  state.counters["us_per_event"] = since(t0) / double(n) * 1e6;
  state.counters["budget_us"] = 20;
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
