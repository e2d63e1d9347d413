#include <cairo.h>
#include <gtest/gtest.h>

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

}  // namespace
