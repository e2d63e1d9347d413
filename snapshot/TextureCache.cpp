/*
 * Turns encoded image bytes, a sprite rect and a tint into a picture to sample and the rect within
 * it. A lookup first finds or decodes the whole untinted image, answers straight from it when
 * neither tint nor cut is needed, and otherwise finds or makes a tinted copy of the rect's pixels.
 * Images and copies share one map and one byte count, so running out of room drops both kinds. The
 * cache owns the pictures it hands out, and a later lookup that empties the map ends them.
 */
#include "snapshot/TextureCache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "snapshot/ImageDecoder.h"

namespace snapshot {

namespace {

std::uint32_t packed(engine::Color32 c) {
  return std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a;
}

// Widened before multiplying, so the product is not computed in int. A failed decode has no
// picture and counts as 0 bytes.
std::size_t pixelBytes(const Picture* p) {
  return p ? std::size_t(p->width()) * std::size_t(p->height()) * 4 : 0;
}

// Columns left..left+width-1 and rows top..top+height-1 of `src`, each channel times the
// tint's (alpha is applied when drawing).
std::unique_ptr<Picture> tinted(const Picture& src, engine::Color32 tint, int left, int top,
                                int width, int height) {
  auto out = std::make_unique<Picture>(width, height);
  // Cairo wants pending drawing flushed before the pixels are touched directly, and the surface
  // marked dirty after they are written.
  cairo_surface_flush(src.surface());
  cairo_surface_flush(out->surface());
  const unsigned char* from = cairo_image_surface_get_data(src.surface());
  unsigned char* to = cairo_image_surface_get_data(out->surface());
  const int fromStride = cairo_image_surface_get_stride(src.surface());
  const int toStride = cairo_image_surface_get_stride(out->surface());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t p;
      std::memcpy(&p, from + std::size_t(top + y) * fromStride + std::size_t(left + x) * 4, 4);
      // Adding 127 rounds to nearest: channel 3 with tint 128 gives (384 + 127) / 255 = 2, where
      // plain division would give 1. Tint 255 leaves a channel as it was.
      const auto scale = [](std::uint32_t c, unsigned t) { return (c * t + 127) / 255; };
      p = (p & 0xFF000000u) | scale((p >> 16) & 0xFF, tint.r) << 16 |
          scale((p >> 8) & 0xFF, tint.g) << 8 | scale(p & 0xFF, tint.b);
      std::memcpy(to + std::size_t(y) * toStride + std::size_t(x) * 4, &p, 4);
    }
  }
  cairo_surface_mark_dirty(out->surface());
  return out;
}

}  // namespace

// The size is counted before the entry is moved from. Callers add a key just after finding it
// missing: emplace would keep an existing entry while the count had grown.
const Picture* TextureCache::add(const Key& key, Entry entry) {
  bytes_ += pixelBytes(entry.picture.get());
  return entries_.emplace(key, std::move(entry)).first->second.picture.get();
}

TextureRegion TextureCache::get(const Bytes& bytes, engine::Color32 tint, double x, double y,
                                double width, double height) {
  if (!bytes) return {};
  // Tints that differ in alpha alone share one copy.
  tint.a = 255;
  // The zero rect marks the whole image and cannot meet a copy's key, whose width and height are
  // at least 1.
  const Key plainKey{bytes.get(), packed({255, 255, 255, 255}), 0, 0, 0, 0};
  auto plain = entries_.find(plainKey);
  if (plain == entries_.end()) {
    // The decoded size is not known yet, so this image may take the total past kMaxBytes.
    if (entries_.size() >= kMaxEntries || bytes_ >= kMaxBytes) clear();
    auto decoded = ImageDecoder::decode(*bytes, nullptr);
    add(plainKey, {bytes, decoded ? std::make_unique<Picture>(std::move(*decoded)) : nullptr});
    plain = entries_.find(plainKey);
  }
  const Picture* image = plain->second.picture.get();
  if (!image) return {};
  const int w = image->width(), h = image->height();
  const bool whole = x <= 0 && y <= 0 && x + width >= w && y + height >= h;
  if (packed(tint) == plainKey.tint && whole) return {image, x, y, width, height};

  // The rect's pixels alone, clamped to the image (rows counted from the top, as the picture
  // holds them): a sprite cut from a sheet never blends in its neighbours' pixels at its edges.
  if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height)))
    return {};
  const auto clampTo = [](double v, int hi) { return int(std::clamp(v, 0.0, double(hi))); };
  const int left = clampTo(std::floor(x), w), right = clampTo(std::ceil(x + width), w);
  // Flips y: in an image 10 high, y = 2 and height = 3 give top 5 and bottom 8, so rows 5 to 7 are
  // copied, and the y returned below is 2 - (10 - 8) = 0.
  const int top = clampTo(std::floor(h - (y + height)), h);
  const int bottom = clampTo(std::ceil(h - y), h);
  if (right <= left || bottom <= top) return {};
  const Key key{bytes.get(), packed(tint), left, top, right - left, bottom - top};
  const Picture* copy = nullptr;
  if (auto it = entries_.find(key); it != entries_.end()) {
    copy = it->second.picture.get();
  } else {
    const std::size_t need = std::size_t(right - left) * std::size_t(bottom - top) * 4;
    if (entries_.size() >= kMaxEntries || bytes_ + need > kMaxBytes) {
      // Dropping everything would drop the image too: keep it, it is needed now.
      Entry keepImage = std::move(plain->second);
      // Ends the iterator `plain` as well, so from here on the image is reached through `image`
      // alone.
      clear();
      image = add(plainKey, std::move(keepImage));
    }
    copy = add(key, {bytes, tinted(*image, tint, left, top, right - left, bottom - top)});
  }
  // The rect within the copy, from the copy's bottom left.
  return {copy, x - left, y - (h - bottom), width, height};
}

void TextureCache::clear() {
  entries_.clear();
  bytes_ = 0;
}

}  // namespace snapshot
