#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "snapshot/TextureCache.h"
#include "tests/snapshot/PictureProbe.h"

namespace {

using snapshot::Rgba;

// PNG bytes of a w x h image whose left half is red and right half white, both opaque.
std::shared_ptr<const std::string> halves(int w, int h) {
  snapshot::Picture p(w, h);
  cairo_t* cr = cairo_create(p.surface());
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgba(cr, 1, 0, 0, 1);
  cairo_rectangle(cr, 0, 0, w / 2, h);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(p.surface());
  return std::make_shared<const std::string>(snapshottest::pngBytes(p));
}

// The region's pixel at a point of the sprite rect, given from the rect's bottom left.
Rgba at(const snapshot::TextureRegion& r, double sx, double sy) {
  return r.picture->pixel(int(r.x + sx), r.picture->height() - 1 - int(r.y + sy));
}

TEST(TextureCacheTest, ATintedSpriteIsItsRectOfTheImageTimesTheTint) {
  snapshot::TextureCache cache;
  const auto image = halves(64, 32);
  // The right half, white, tinted green; the left half as it is.
  const auto green = cache.get(image, {0, 255, 0, 255}, 32, 0, 32, 32);
  ASSERT_TRUE(green.picture);
  EXPECT_EQ(at(green, 16, 16), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(at(green, 1, 1), (Rgba{0, 255, 0, 255}));
  EXPECT_LE(green.picture->width(), 32 + 2) << "the copy holds the rect, not the image";
  const auto plain = cache.get(image, {255, 255, 255, 255}, 0, 0, 32, 32);
  ASSERT_TRUE(plain.picture);
  EXPECT_EQ(at(plain, 16, 16), (Rgba{255, 0, 0, 255}));
  EXPECT_FALSE(cache.get(image, {0, 0, 255, 255}, std::nan(""), 0, 8, 8).picture);
  EXPECT_FALSE(
      cache.get(std::make_shared<const std::string>("not an image"), {}, 0, 0, 8, 8).picture);
}

TEST(TextureCacheTest, ColoursAnimatedOnSpritesOfABigAtlasStayWithinTheBudget) {
  snapshot::TextureCache cache;
  const auto atlas = halves(2048, 2048);  // 16 MB of pixels
  // A small sprite of it in 300 colours: each copy is its rect's size.
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(cache.get(atlas, {std::uint8_t(i), 128, 0, 255}, 1100, 64, 16, 16).picture);
  EXPECT_LE(cache.bytes(), std::size_t(18) << 20);
  // The whole atlas as one sprite in 40 colours: dropped and made again past the budget, and
  // still right.
  for (int i = 0; i < 40; ++i) {
    const auto r = cache.get(atlas, {255, std::uint8_t(i), 255, 255}, 0, 0, 2048, 2048);
    ASSERT_TRUE(r.picture);
    EXPECT_LE(cache.bytes(), snapshot::TextureCache::kMaxBytes + (std::size_t(17) << 20));
    if (i == 39) {
      EXPECT_EQ(at(r, 100, 100), (Rgba{255, 0, 0, 255}));
      EXPECT_EQ(at(r, 1500, 100), (Rgba{255, 39, 255, 255}));
    }
  }
}

}  // namespace
