#pragma once

#include <cstdint>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace snapshot {

// One pixel, straight (not premultiplied) alpha.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// A picture in memory: a cairo image surface of 32-bit premultiplied ARGB pixels, row 0 at the
// top. Owns its surface.
class Picture {
 public:
  // A transparent picture; sizes are clamped into 1..16384.
  Picture(int width, int height);
  // Takes over `surface` (an ARGB32 image surface).
  explicit Picture(cairo_surface_t* surface);
  ~Picture();
  Picture(Picture&& other) noexcept;
  Picture& operator=(Picture&& other) noexcept;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int width() const;
  int height() const;
  cairo_surface_t* surface() const { return surface_; }

  // Pixel at column x, row y from the top; transparent outside the picture.
  Rgba pixel(int x, int y) const;
  // Every pixel transparent again.
  void clear();
  // An 8-bit RGBA PNG file; false with `error` when it cannot be written. Tall pictures are
  // compressed in bands on helper threads (PngEncoder).
  bool writePng(const std::string& path, std::string* error) const;

 private:
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace snapshot
