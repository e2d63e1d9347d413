#include <cairo.h>
#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <vector>

#include "snapshot/MeshPainter.h"
#include "tests/snapshot/PictureProbe.h"

namespace {

using snapshot::PictureVertex;
using snapshottest::Box;

// Two triangles over the 10 x 10 square at (5, 5): some are the square's two halves (drawn as
// a box), some only look alike (three corners each, but not the halves) and must stay
// triangles.
TEST(MeshPainterTest, QuadHalvesFillTheirSquareAndLookAlikesStayTriangles) {
  const engine::Color32 red{255, 0, 0, 255};
  // Corners: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
  const std::vector<PictureVertex> square = {
      {5, 5, 0, 0, red}, {15, 5, 1, 0, red}, {15, 15, 1, 1, red}, {5, 15, 0, 1, red}};
  struct Case {
    const char* name;
    std::vector<int> indices;
    int inked;          // pixels of the square inked
    bool bottomMiddle;  // the pixel at the bottom edge's middle is inked
  };
  for (const Case& c : {
           Case{"halves along 0-2", {0, 1, 2, 0, 2, 3}, 100, true},
           Case{"halves along 1-3, turned the other way", {1, 3, 0, 3, 1, 2}, 100, true},
           // Both leave out a bottom corner: they overlap above and leave a notch below.
           Case{"both without a bottom corner", {0, 1, 2, 0, 1, 3}, 75, false},
           Case{"one triangle twice", {0, 1, 2, 2, 1, 0}, 50, false},
       }) {
    snapshot::Picture p(20, 20);
    cairo_t* cr = cairo_create(p.surface());
    snapshot::MeshPainter::fill(cr, square, c.indices, nullptr, 1);
    cairo_destroy(cr);
    cairo_surface_flush(p.surface());
    const int inked = snapshottest::count(p, Box{5, 5, 15, 15},
                                          [](const snapshot::Rgba& px) { return px.a >= 128; });
    EXPECT_NEAR(inked, c.inked, c.inked == 100 ? 0 : 6) << c.name;
    EXPECT_EQ(snapshottest::count(p, snapshottest::whole(p), snapshottest::inked),
              snapshottest::count(p, Box{5, 5, 15, 15}, snapshottest::inked))
        << c.name << ": ink outside the square";
    EXPECT_EQ(p.pixel(10, 14).a >= 128, c.bottomMiddle) << c.name;
  }
}

// Corners a script can put anywhere: at NaN, infinity or far away, plain or textured, the
// mesh is painted to the end (a textured run once never ended on a NaN corner) and its
// well-placed triangle is still drawn.
TEST(MeshPainterTest, CornersAtNaNInfinityOrFarAwayLeaveTheRestDrawn) {
  const engine::Color32 red{255, 0, 0, 255};
  snapshot::Picture texture(4, 4);
  cairo_t* tc = cairo_create(texture.surface());
  cairo_set_source_rgba(tc, 1, 0, 0, 1);
  cairo_paint(tc);
  cairo_destroy(tc);
  cairo_surface_flush(texture.surface());
  const snapshot::TextureRegion region{&texture, 0, 0, 4, 4};
  for (const double far : {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), 1e30, -1e30}) {
    for (const bool textured : {false, true}) {
      // The first triangle is the 20 x 20 square's upper-left half; the second has a corner
      // far off.
      const std::vector<PictureVertex> vertices = {{0, 0, 0, 1, red},
                                                   {20, 0, 1, 1, red},
                                                   {0, 20, 0, 0, red},
                                                   {far, 5, 1, 0, red},
                                                   {30, far, 1, 1, red}};
      snapshot::Picture p(40, 40);
      cairo_t* cr = cairo_create(p.surface());
      snapshot::MeshPainter::fill(cr, vertices, {0, 1, 2, 1, 3, 4}, textured ? &region : nullptr,
                                  1);
      cairo_destroy(cr);
      cairo_surface_flush(p.surface());
      EXPECT_EQ(p.pixel(4, 4), (snapshot::Rgba{255, 0, 0, 255})) << far << " " << textured;
    }
  }
}

// A triangle of three colours with a corner a billion pixels away: the visible part is drawn
// with its colours as they run across it (cairo alone subdivided the whole patch for minutes).
TEST(MeshPainterTest, AShadedTriangleReachingFarAwayIsDrawnWhereItIsSeen) {
  const std::vector<PictureVertex> vertices = {{0, 0, 0, 0, {255, 0, 0, 255}},
                                               {1e9, 0, 0, 0, {0, 255, 0, 255}},
                                               {0, 40, 0, 0, {0, 0, 255, 255}}};
  snapshot::Picture p(40, 40);
  cairo_t* cr = cairo_create(p.surface());
  snapshot::MeshPainter::fill(cr, vertices, {0, 1, 2}, nullptr, 1);
  cairo_destroy(cr);
  cairo_surface_flush(p.surface());
  // The green corner is a billion pixels off, so over the picture the colour runs from red at
  // the top to blue at the bottom: half and half halfway down, a quarter red lower.
  for (auto [x, y, want] : {std::tuple{0, 20, snapshot::Rgba{125, 0, 130, 255}},
                            std::tuple{30, 30, snapshot::Rgba{61, 0, 194, 255}}}) {
    const snapshot::Rgba got = p.pixel(x, y);
    EXPECT_TRUE(snapshottest::near(got, want, 12))
        << x << "," << y << ": " << int(got.r) << " " << int(got.g) << " " << int(got.b) << " "
        << int(got.a);
  }
}

}  // namespace
