// Two targets of the snapshot feature, each as a ratio against a peer measured in the same run.
//
// BM_Snapshot: one 1334 x 750 picture of a screen with 200 graphics (20 of them sprites cut
// from a PNG) and 50 texts in the update screen's languages, read from the scene and painted.
// Counters: ms_per_snapshot (the target is under 20), floor_ms (cairo filling the same 200
// boxes and Pango laying out and drawing the same 50 texts straight, no scene) and ratio;
// png_write_ms, writing that picture to a file; first_ms, the first picture of a painter (its
// fonts and images loaded), which every recorder worker pays once.
//
// BM_SnapshotEvery30: a deterministic run of 600 frames of that screen animating: every frame
// each graphic moves and changes colour and ten labels change their text (so their meshes are
// rebuilt), with pictures every 30 frames written to PNG files, against the same run without
// pictures. Counters: plain_ms, snapshot_ms (medians of seven runs each, taken in turn),
// ratio (the target is at most 1.5).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SystemLanguage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "hotupdate/UpdateTexts.h"
#include "snapshot/SceneRasterizer.h"
#include "snapshot/SnapshotRecorder.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Lcg {
  unsigned state = 12345;
  float next() {
    state = state * 1103515245u + 12345u;
    return float((state >> 8) & 0xFFFF) / 65535.0f;
  }
};

std::string gradientPng() {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
  cairo_t* cr = cairo_create(s);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 64, 64);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.8, 0.1, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.3, 0.9, 0.8);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  cairo_destroy(cr);
  std::string out;
  cairo_surface_write_to_png_stream(
      s,
      [](void* c, const unsigned char* d, unsigned int n) {
        static_cast<std::string*>(c)->append(reinterpret_cast<const char*>(d), n);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  cairo_surface_destroy(s);
  return out;
}

struct Box {
  float x, y, w, h;
  engine::Color color;
};
struct Label {
  float x, y, w, h;
  std::string text;
};

// The screen: 200 images and 50 labels on one canvas; the boxes and labels as drawn.
struct Screen {
  std::vector<Box> boxes;
  std::vector<Label> labels;
  std::vector<std::shared_ptr<engine::RectTransform>> rects;
  std::shared_ptr<engine::GameObject> canvas;

  void build() {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::registerUiComponents();
    canvas = engine::GameObject::create("Canvas");
    canvas->addComponent<engine::Canvas>();
    const engine::Asset record("Gradient", engine::Asset::Kind::Sprite, gradientPng(),
                               {{"image", "gradient"}});
    const auto sprite = engine::Sprite::fromAsset(record);
    Lcg r;
    const auto place = [&](const std::string& name, float x, float y, float w, float h) {
      auto go = engine::GameObject::create(name);
      go->transform().setParent(&canvas->transform(), false);
      auto rt = engine::RectTransform::of(*go);
      rt->setAnchorMin({0, 0});
      rt->setAnchorMax({0, 0});
      rt->setPivot({0, 0});
      rt->setSizeDelta({w, h});
      rt->setAnchoredPosition({x, y});
      rects.push_back(rt);
      return go;
    };
    for (int i = 0; i < 200; ++i) {
      Box b{r.next() * 1200,
            r.next() * 650,
            20 + r.next() * 180,
            20 + r.next() * 120,
            {r.next(), r.next(), r.next(), 0.6f + 0.4f * r.next()}};
      auto img = place("Image", b.x, b.y, b.w, b.h)->addComponent<engine::Image>();
      img->setColor(b.color);
      if (i % 10 == 0) img->setSprite(sprite);
      boxes.push_back(b);
    }
    for (int i = 0; i < 50; ++i) {
      const auto& texts =
          HotUpdate::UpdateTexts::texts(1 + i % 20, engine::SystemLanguage::English);
      Label l{r.next() * 1000, r.next() * 700, 320, 40, std::string(texts[std::size_t(i) % 9])};
      auto text = place("Text", l.x, l.y, l.w, l.h)->addComponent<engine::Text>();
      text->setText(l.text);
      text->setFontSize(20);
      labels.push_back(l);
    }
    engine::Engine::instance().step(1.0 / 30);
  }
};

// cairo and Pango straight: the same boxes filled and the same texts laid out and drawn.
double floorMs(const Screen& s, int rounds) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1334, 750);
  PangoFontMap* map = pango_cairo_font_map_new();
  PangoContext* context = pango_font_map_create_context(map);
  PangoFontDescription* font = pango_font_description_from_string("Noto Sans 20px");
  const auto t0 = Clock::now();
  for (int k = 0; k < rounds; ++k) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const Box& b : s.boxes) {
      cairo_set_source_rgba(cr, b.color.r, b.color.g, b.color.b, b.color.a);
      cairo_rectangle(cr, b.x, 750 - b.y - b.h, b.w, b.h);
      cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    for (const Label& l : s.labels) {
      PangoLayout* layout = pango_layout_new(context);
      pango_layout_set_font_description(layout, font);
      pango_layout_set_width(layout, int(l.w * PANGO_SCALE));
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
      pango_layout_set_text(layout, l.text.data(), int(l.text.size()));
      cairo_move_to(cr, l.x, 750 - l.y - l.h);
      pango_cairo_show_layout(cr, layout);
      g_object_unref(layout);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
  const double ms = msSince(t0) / rounds;
  pango_font_description_free(font);
  g_object_unref(context);
  g_object_unref(map);
  cairo_surface_destroy(surface);
  return ms;
}

void BM_Snapshot(benchmark::State& state) {
  Screen s;
  s.build();
  snapshot::SceneRasterizer rasterizer;
  snapshot::Picture picture(1334, 750);
  const auto f0 = Clock::now();
  rasterizer.drawInto(picture);  // fonts and images loaded once, as in a run
  state.counters["first_ms"] = msSince(f0);
  long long n = 0;
  const auto t0 = Clock::now();
  for (auto _ : state) {
    rasterizer.drawInto(picture);
    ++n;
  }
  const double ours = msSince(t0) / double(n);
  const auto file = std::filesystem::temp_directory_path() / "luahost-bench-snapshot.png";
  const auto w0 = Clock::now();
  for (int i = 0; i < 10; ++i) picture.writePng(file.string(), nullptr);
  state.counters["png_write_ms"] = msSince(w0) / 10;
  std::filesystem::remove(file);
  floorMs(s, 2);  // warm the peer's fonts too
  const double floor = floorMs(s, 20);
  state.counters["ms_per_snapshot"] = ours;
  state.counters["floor_ms"] = floor;
  state.counters["ratio"] = ours / floor;
  engine::Engine::reset();
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond)->Iterations(50);

// 600 frames of the animated screen.
double runMs(Screen& s, snapshot::SnapshotRecorder* recorder) {
  std::vector<std::shared_ptr<engine::Graphic>> graphics;
  for (const auto& rt : s.rects)
    if (auto g = rt->gameObject()->getComponent<engine::Graphic>()) graphics.push_back(g);
  const auto t0 = Clock::now();
  std::string error;
  if (recorder && !recorder->start(&error)) return 0;
  for (int frame = 0; frame < 600; ++frame) {
    const float dx = float(frame % 20);
    for (std::size_t i = 0; i < s.rects.size(); ++i) {
      const float x = i < s.boxes.size() ? s.boxes[i].x : s.labels[i - s.boxes.size()].x;
      const float y = i < s.boxes.size() ? s.boxes[i].y : s.labels[i - s.boxes.size()].y;
      s.rects[i]->setAnchoredPosition({x + dx, y});
    }
    for (std::size_t i = 0; i < graphics.size(); ++i) {
      if (auto* text = dynamic_cast<engine::Text*>(graphics[i].get())) {
        if (i % 5 == 0) text->setText("frame " + std::to_string(frame));
        continue;
      }
      engine::Color c = graphics[i]->color();
      c.g = float((frame + int(i)) % 30) / 30.0f;
      graphics[i]->setColor(c);
    }
    engine::Engine::instance().step(1.0 / 30);
  }
  if (recorder) recorder->stop();
  return msSince(t0);
}

void BM_SnapshotEvery30(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "luahost-bench-snapshots";
  // The two runs alternate and the medians are compared, so a slow spell of the machine
  // lands on both.
  constexpr int kPairs = 7;
  std::vector<double> plain, snapped;
  int written = 0;
  for (auto _ : state) {
    for (int k = 0; k < kPairs; ++k) {
      Screen a;
      a.build();
      plain.push_back(runMs(a, nullptr));
      Screen b;
      b.build();
      snapshot::SnapshotRecorder recorder(dir.string(), snapshot::SnapshotSchedule::every(30));
      snapped.push_back(runMs(b, &recorder));
      written = recorder.written();
      std::filesystem::remove_all(dir);
    }
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["plain_ms"] = median(plain);
  state.counters["snapshot_ms"] = median(snapped);
  state.counters["pictures"] = written;
  state.counters["ratio"] = median(snapped) / median(plain);
  engine::Engine::reset();
}
BENCHMARK(BM_SnapshotEvery30)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
