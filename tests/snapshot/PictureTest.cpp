#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "snapshot/ImageDecoder.h"
#include "snapshot/Picture.h"
#include "tests/support/TempDir.h"

namespace {

// Every premultiplied value a picture can hold, opaque, clear and translucent, in a pattern
// that changes along rows and columns so no two bands of rows compress alike.
snapshot::Picture noisy(int w, int h) {
  snapshot::Picture p(w, h);
  cairo_surface_flush(p.surface());
  unsigned char* data = cairo_image_surface_get_data(p.surface());
  const int stride = cairo_image_surface_get_stride(p.surface());
  std::uint32_t seed = 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const unsigned kind = (x / 16 + y / 16) % 3;  // flat areas too, as UI pictures have
      const unsigned a = kind == 0 ? 255 : kind == 1 ? 0 : (seed >> 24);
      const auto c = [&](int shift) { return a ? ((seed >> shift) & 0xFF) % (a + 1) : 0; };
      const std::uint32_t px = a << 24 | c(0) << 16 | c(8) << 8 | c(16);
      std::memcpy(data + std::size_t(y) * stride + std::size_t(x) * 4, &px, 4);
    }
  cairo_surface_mark_dirty(p.surface());
  return p;
}

TEST(PictureTest, PngFilesReadBackPixelForPixel) {
  lhtest::TempDir dir;
  // One row, fewer rows than one band holds, and a tall picture split into uneven bands.
  for (auto [w, h] : {std::pair{5, 1}, {40, 63}, {301, 517}}) {
    const snapshot::Picture written = noisy(w, h);
    const auto file = dir.path() / "p.png";
    std::string error;
    ASSERT_TRUE(written.writePng(file.string(), &error)) << error;
    const auto read = snapshot::ImageDecoder::decode(lhtest::readFile(file), &error);
    ASSERT_TRUE(read) << w << "x" << h << ": " << error;
    ASSERT_EQ(read->width(), w);
    ASSERT_EQ(read->height(), h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const snapshot::Rgba a = written.pixel(x, y), b = read->pixel(x, y);
        wrong += (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ? 1 : 0;
      }
    EXPECT_EQ(wrong, 0) << w << "x" << h;
  }
}

TEST(PictureTest, UnwritablePathIsAnError) {
  lhtest::TempDir dir;
  std::string error;
  const auto file = dir.path() / "missing" / "p.png";
  EXPECT_FALSE(snapshot::Picture(4, 4).writePng(file.string(), &error));
  EXPECT_NE(error.find("cannot open for writing"), std::string::npos) << error;
}

}  // namespace
