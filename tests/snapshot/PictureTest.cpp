#include <cairo.h>
#include <gtest/gtest.h>
#include <zlib.h>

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

// Pictures the way screens are: flat boxes (runs), stretches repeating the row above, whole
// repeated rows, and ties between the two; drawn with cairo so the pixels are its own.
snapshot::Picture screenLike(int w, int h, unsigned seed) {
  snapshot::Picture p(w, h);
  cairo_t* cr = cairo_create(p.surface());
  for (int i = 0; i < 40; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double x = (seed >> 8) % unsigned(w), y = (seed >> 4) % unsigned(h);
    cairo_set_source_rgba(cr, (seed & 0xFF) / 255.0, ((seed >> 12) & 0xFF) / 255.0,
                          ((seed >> 20) & 0xFF) / 255.0, 0.3 + (seed % 7) / 10.0);
    cairo_rectangle(cr, x, y, 1 + (seed >> 3) % 97, 1 + (seed >> 5) % 61);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(p.surface());
  return p;
}

// The PNG's image data inflated by zlib, which also checks the stream's Adler-32 sum.
bool imageDataInflates(const std::string& png, std::size_t rawSize) {
  std::string data;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const auto byte = [&](std::size_t i) {
      return std::uint32_t(static_cast<unsigned char>(png[i]));
    };
    const std::size_t size = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    if (png.compare(at + 4, 4, "IDAT") == 0) data += png.substr(at + 8, size);
    at += 12 + size;
  }
  std::string out(rawSize + 1, '\0');
  uLongf length = uLongf(out.size());
  const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                            reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()));
  return rc == Z_OK && length == rawSize;
}

bool samePixels(const snapshot::Picture& a, const snapshot::Picture& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (!(a.pixel(x, y) == b.pixel(x, y))) return false;
  return true;
}

TEST(PictureTest, ScreenLikePicturesReadBackAndFlatOnesAreSmall) {
  lhtest::TempDir dir;
  struct Case {
    const char* name;
    int w, h;
    std::size_t maxBytes;  // 0: no bound
  };
  // A 1334 x 750 screen of one colour is held by runs and repeated rows: tens of kilobytes of
  // 4 MB. Wider than 8191 pixels the row above is out of a match's reach.
  for (const Case& c :
       {Case{"boxes", 640, 480, 0}, Case{"one pixel wide", 1, 300, 0}, Case{"one row", 700, 1, 0},
        Case{"flat screen", 1334, 750, 32768}, Case{"wider than a match reaches", 9000, 70, 0}}) {
    snapshot::Picture written =
        c.maxBytes ? snapshot::Picture(c.w, c.h) : screenLike(c.w, c.h, unsigned(c.w * 31 + c.h));
    if (c.maxBytes) {
      cairo_t* cr = cairo_create(written.surface());
      cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, 0.8);
      cairo_paint(cr);
      cairo_destroy(cr);
      cairo_surface_flush(written.surface());
    }
    const auto file = dir.path() / "p.png";
    std::string error;
    ASSERT_TRUE(written.writePng(file.string(), &error)) << c.name << ": " << error;
    const std::string bytes = lhtest::readFile(file);
    const auto read = snapshot::ImageDecoder::decode(bytes, &error);
    ASSERT_TRUE(read) << c.name << ": " << error;
    EXPECT_TRUE(samePixels(written, *read)) << c.name;
    EXPECT_TRUE(imageDataInflates(bytes, std::size_t(c.h) * (std::size_t(c.w) * 4 + 1))) << c.name;
    if (c.maxBytes) {
      EXPECT_LE(bytes.size(), c.maxBytes) << c.name;
    }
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
