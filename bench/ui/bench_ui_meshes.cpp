// Building the mesh of a 64-sided outlined PolyganImage (65 quads through the vertex
// collector) against a hand-written loop computing the same corner points into a reused
// array. Counters: ns_per_mesh (ours; the target is under 5000), floor_ns_per_mesh and
// ratio (ours over the floor).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/VertexHelper.h"
#include "ui/PolyganImage.h"

namespace {

// Returns the mean nanoseconds per mesh. The array is allocated before the clock starts and reused
// by each round: 64 sides need 65 * 4 = 260 points.
double floorNs(int sides, float size, float thickness, int rounds) {
  std::vector<engine::Vector2> points(static_cast<std::size_t>(sides + 1) * 4);
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < rounds; ++k) {
    // Both previous points start again at the origin in each round, so the first quad joins the
    // origin to the first outer and inner corner.
    engine::Vector2 prevOuter{0, 0}, prevInner{0, 0};
    const float step = 360.0f / static_cast<float>(sides);
    // The loop includes i == sides, which comes back to the starting angle and closes the ring.
    // With 64 sides the step is 5.625 degrees and the last angle is 360.
    for (int i = 0; i <= sides; ++i) {
      // The radius is negative, so adding the thickness moves towards the centre. Size 200 and
      // thickness 10 give r = -100 and q = -90, and angle 0 puts the corners at (-100, 0) and
      // (-90, 0).
      const float r = -0.5f * size;
      const float q = thickness + r;
      const float rad = (static_cast<float>(i) * step) * 0.017453292f;
      const float c = std::cos(rad), s = std::sin(rad);
      const engine::Vector2 outer{r * c, r * s}, inner{q * c, q * s};
      auto* p = &points[static_cast<std::size_t>(i) * 4];
      p[0] = prevOuter;
      p[1] = outer;
      p[2] = inner;
      p[3] = prevInner;
      prevOuter = outer;
      prevInner = inner;
    }
    // Together these two calls make the stored points count as used, so the compiler cannot drop
    // the loop whose cost is wanted.
    benchmark::DoNotOptimize(points.data());
    benchmark::ClobberMemory();
  }
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / rounds;
}

void BM_OutlinedPolygon64(benchmark::State& state) {
  engine::Engine::reset();
  engine::Engine::instance().setDeterministic(true);
  engine::registerUiComponents();
  auto canvas = engine::GameObject::create("Canvas");
  canvas->addComponent<engine::Canvas>();
  auto go = engine::GameObject::create("Polygon");
  go->transform().setParent(&canvas->transform(), false);
  engine::RectTransform::of(*go)->setSizeDelta({200, 200});
  auto img = go->addComponent<PolyganImage>();
  img->fill = false;
  img->thickness = 10;
  img->DrawPolygon(64);
  engine::Engine::instance().step(1.0 / 30);  // size from the rectangle

  // One helper is passed to every iteration, and the vertices counter is read from it after the
  // last.
  engine::VertexHelper vh;
  long long meshes = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    img->onPopulateMesh(vh);
    benchmark::DoNotOptimize(vh.mesh().vertices.data());
    ++meshes;
  }
  const auto t1 = std::chrono::steady_clock::now();
  const double ours = std::chrono::duration<double, std::nano>(t1 - t0).count() / meshes;
  // The floor takes its size and thickness from the component, so both sides work on the same
  // polygon. It runs a fixed 20000 rounds, whatever iteration count the framework chose for the
  // loop above.
  const double floor = floorNs(64, img->size, img->thickness, 20000);
  state.counters["vertices"] = static_cast<double>(vh.currentVertCount());
  state.counters["ns_per_mesh"] = ours;
  state.counters["floor_ns_per_mesh"] = floor;
  state.counters["ratio"] = ours / floor;
  // The engine is shared state, so the scene is cleared once img is no longer needed.
  engine::Engine::reset();
}
BENCHMARK(BM_OutlinedPolygon64);

}  // namespace

BENCHMARK_MAIN();
