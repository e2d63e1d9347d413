#include "snapshot/Picture.h"

#include <cairo.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace snapshot {

namespace {

constexpr int kMaxSide = 16384;

}  // namespace

Picture::Picture(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::clamp(width, 1, kMaxSide),
                                          std::clamp(height, 1, kMaxSide))) {}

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
  if (a == 0) return {};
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

namespace {

// Rows of straight RGBA from the premultiplied pixels, written by libpng at its fastest
// compression: flat UI pictures still shrink well, and encoding stays a few milliseconds.
// Plain C data only between setjmp and longjmp.
bool encode(std::FILE* file, int width, int height, const std::vector<png_bytep>& rows, char* why,
            std::size_t whySize) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    std::snprintf(why, whySize, "out of memory");
    png_destroy_write_struct(&png, &info);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    std::snprintf(why, whySize, "error while writing to output stream");
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_compression_strategy(png, Z_RLE);  // runs of one colour are what UI pictures hold
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool Picture::writePng(const std::string& path, std::string* error) const {
  if (!surface_) {
    if (error) *error = path + ": no picture";
    return false;
  }
  cairo_surface_flush(surface_);
  const int w = width(), h = height();
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<unsigned char> rgba(std::size_t(w) * std::size_t(h) * 4);
  std::vector<png_bytep> rows(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    unsigned char* out = rgba.data() + std::size_t(y) * std::size_t(w) * 4;
    rows[std::size_t(y)] = out;
    const unsigned char* in = data + std::size_t(y) * std::size_t(stride);
    for (int x = 0; x < w; ++x, in += 4, out += 4) {
      std::uint32_t p;
      std::memcpy(&p, in, 4);
      const unsigned a = p >> 24;
      if (a == 0 || a == 255) {  // nothing to undo: most of a picture
        out[0] = static_cast<unsigned char>(p >> 16);
        out[1] = static_cast<unsigned char>(p >> 8);
        out[2] = static_cast<unsigned char>(p);
        out[3] = static_cast<unsigned char>(a);
        continue;
      }
      const auto straight = [a](unsigned c) {
        return static_cast<unsigned char>(std::min(255u, (c * 255 + a / 2) / a));
      };
      out[0] = straight((p >> 16) & 0xFF);
      out[1] = straight((p >> 8) & 0xFF);
      out[2] = straight(p & 0xFF);
      out[3] = static_cast<unsigned char>(a);
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    if (error) *error = path + ": cannot open for writing";
    return false;
  }
  char why[128] = {};
  bool ok = encode(file, w, h, rows, why, sizeof why);
  if (std::fclose(file) != 0 && ok) {
    std::snprintf(why, sizeof why, "error while writing to output stream");
    ok = false;
  }
  if (!ok && error) *error = path + ": " + why;
  return ok;
}

}  // namespace snapshot
