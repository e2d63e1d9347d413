#pragma once

#include <cairo.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "snapshot/Picture.h"

namespace snapshottest {

// Pixel columns x0..x1-1 and rows y0..y1-1, rows from the top.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

inline int count(const snapshot::Picture& p, const Box& b,
                 const std::function<bool(const snapshot::Rgba&)>& match) {
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) n += match(p.pixel(x, y)) ? 1 : 0;
  return n;
}

inline Box whole(const snapshot::Picture& p) { return {0, 0, p.width(), p.height()}; }

// The smallest box holding every pixel that matches; empty when none does.
inline Box bounds(const snapshot::Picture& p,
                  const std::function<bool(const snapshot::Rgba&)>& match) {
  Box b{p.width(), p.height(), 0, 0};
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x)
      if (match(p.pixel(x, y))) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1);
        b.y1 = std::max(b.y1, y + 1);
      }
  return b;
}

inline bool inked(const snapshot::Rgba& c) { return c.a > 0; }

inline bool near(const snapshot::Rgba& c, snapshot::Rgba want, int tolerance = 2) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance && std::abs(c.a - want.a) <= tolerance;
}

// PNG bytes of a picture, as a bundle would hold them.
inline std::string pngBytes(const snapshot::Picture& p) {
  std::string out;
  cairo_surface_write_to_png_stream(
      p.surface(),
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

// A picture whose columns are the given colours, left to right, `height` rows of each.
inline snapshot::Picture stripes(std::initializer_list<snapshot::Rgba> columns, int height = 1) {
  snapshot::Picture p(int(columns.size()), height);
  cairo_t* cr = cairo_create(p.surface());
  int x = 0;
  for (const auto& c : columns) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
    cairo_rectangle(cr, x++, 0, 1, height);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(p.surface());
  return p;
}

}  // namespace snapshottest
