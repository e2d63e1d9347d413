#include "snapshot/TextureCache.h"

#include <cairo.h>

#include <cstring>

#include "snapshot/ImageDecoder.h"

namespace snapshot {

namespace {

std::uint32_t packed(engine::Color32 c) {
  return std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a;
}

// Each channel times the tint's (alpha is applied when drawing).
std::unique_ptr<Picture> tinted(const Picture& src, engine::Color32 tint) {
  auto out = std::make_unique<Picture>(src.width(), src.height());
  cairo_surface_flush(src.surface());
  cairo_surface_flush(out->surface());
  const unsigned char* from = cairo_image_surface_get_data(src.surface());
  unsigned char* to = cairo_image_surface_get_data(out->surface());
  const int fromStride = cairo_image_surface_get_stride(src.surface());
  const int toStride = cairo_image_surface_get_stride(out->surface());
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      std::uint32_t p;
      std::memcpy(&p, from + std::size_t(y) * fromStride + std::size_t(x) * 4, 4);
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

const Picture* TextureCache::get(const Bytes& bytes, engine::Color32 tint) {
  if (!bytes) return nullptr;
  tint.a = 255;
  const Key key{bytes.get(), packed(tint)};
  if (auto it = entries_.find(key); it != entries_.end()) return it->second.picture.get();
  if (entries_.size() >= kMaxEntries) entries_.clear();
  const Key plainKey{bytes.get(), packed({255, 255, 255, 255})};
  auto plain = entries_.find(plainKey);
  if (plain == entries_.end()) {
    auto decoded = ImageDecoder::decode(*bytes, nullptr);
    Entry e{bytes, decoded ? std::make_unique<Picture>(std::move(*decoded)) : nullptr};
    plain = entries_.emplace(plainKey, std::move(e)).first;
  }
  if (key == plainKey || !plain->second.picture) return plain->second.picture.get();
  Entry e{bytes, tinted(*plain->second.picture, tint)};
  return entries_.emplace(key, std::move(e)).first->second.picture.get();
}

void TextureCache::clear() { entries_.clear(); }

}  // namespace snapshot
