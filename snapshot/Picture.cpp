/*
 * Owns a cairo image surface and gives access to its pixels, both one at a time and as a PNG file.
 * Code that touches the memory directly flushes cairo's pending drawing first, and marks the
 * surface dirty after changing it. A moved-from picture holds no surface: its size is 0x0, reads
 * are transparent, clearing does nothing and writing fails.
 */
#include "snapshot/Picture.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "snapshot/PngEncoder.h"

namespace snapshot {

namespace {

// At four bytes a pixel, the largest picture takes 1 GiB.
constexpr int kMaxSide = 16384;

}  // namespace

Picture::Picture(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::clamp(width, 1, kMaxSide),
                                          std::clamp(height, 1, kMaxSide))) {}

// Adds no reference: the caller's one passes to the picture, which the destructor releases.
Picture::Picture(cairo_surface_t* surface) : surface_(surface) {}

Picture::~Picture() {
  if (surface_) cairo_surface_destroy(surface_);
}

Picture::Picture(Picture&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}

Picture& Picture::operator=(Picture&& other) noexcept {
  if (this != &other) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = std::exchange(other.surface_, nullptr);
  }
  return *this;
}

int Picture::width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int Picture::height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }

Rgba Picture::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width() || y >= height()) return {};
  cairo_surface_flush(surface_);
  const unsigned char* row = cairo_image_surface_get_data(surface_) +
                             std::size_t(y) * cairo_image_surface_get_stride(surface_);
  std::uint32_t p;
  std::memcpy(&p, row + std::size_t(x) * 4, 4);
  const unsigned a = p >> 24;
  // Nothing to recover from a clear pixel, and the division below needs a nonzero alpha.
  if (a == 0) return {};
  // Undoes the premultiplication, rounding to nearest: a stored 64 at alpha 128 gives (16320 + 64)
  // / 128 = 128. The min caps a channel larger than its alpha.
  const auto straight = [a](unsigned c) {
    return std::uint8_t(std::min(255u, (c * 255 + a / 2) / a));
  };
  return {straight((p >> 16) & 0xFF), straight((p >> 8) & 0xFF), straight(p & 0xFF),
          std::uint8_t(a)};
}

void Picture::clear() {
  if (!surface_) return;
  cairo_surface_flush(surface_);
  std::memset(cairo_image_surface_get_data(surface_), 0,
              std::size_t(cairo_image_surface_get_stride(surface_)) * std::size_t(height()));
  cairo_surface_mark_dirty(surface_);
}

bool Picture::writePng(const std::string& path, std::string* error) const {
  if (!surface_) {
    if (error) *error = path + ": no picture";
    return false;
  }
  cairo_surface_flush(surface_);
  std::vector<unsigned char> png;
  if (!PngEncoder::encode(cairo_image_surface_get_data(surface_),
                          cairo_image_surface_get_stride(surface_), width(), height(), png)) {
    if (error) *error = path + ": out of memory";
    return false;
  }

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    if (error) *error = path + ": cannot open for writing";
    return false;
  }
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // Buffered bytes may reach the disk only on closing, so a failure here counts as a failed write.
  if (std::fclose(file) != 0) ok = false;
  if (!ok && error) *error = path + ": error while writing to output stream";
  return ok;
}

}  // namespace snapshot
