/*
 * Wraps one cairo image surface: pixel reads, clearing and saving as PNG. A moved-from picture has
 * no surface, so sizes then read as 0, pixels as transparent, and writePng fails with a message.
 * Code that touches pixel memory flushes the surface first, so drawing cairo still holds back is
 * included; clear also marks it dirty afterwards, as cairo cannot see the direct write. writePng
 * encodes completely in memory before it opens a file.
 */
#include "snapshot/Picture.h"

#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "snapshot/PngEncoder.h"

namespace snapshot {

namespace {

// Limits the sized constructor only; a surface taken over keeps its own size.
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
  // Without this test a self-move would destroy the surface and then keep the dangling pointer.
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
  // Undoes the premultiplication, rounded to nearest: a stored 64 at alpha 128 gives (64 * 255 +
  // 64) / 128 = 128. The cap covers a channel larger than its alpha, which would not fit a byte.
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

  // Written beside its final name, then renamed: a full disk or a killed run leaves no cut-off
  // picture under the name.
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // In the same directory, so the rename stays within one filesystem; the process id keeps two
  // processes apart. "out/a.png" in process 42 goes through "out/.a.png.42.part".
  const std::string scratch = dir + "." + base + "." + std::to_string(::getpid()) + ".part";
  const int fd =
      ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (error) *error = path + ": cannot open for writing: " + std::strerror(errno);
    return false;
  }
  const unsigned char* at = png.data();
  std::size_t left = png.size();
  int why = 0;
  while (left > 0) {
    const ssize_t n = ::write(fd, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so it is reported as a full disk.
      why = n < 0 ? errno : ENOSPC;
      break;
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  // Closing can report a write error that came late; an earlier error takes precedence, and either
  // one prevents the rename.
  if (::close(fd) != 0 && why == 0) why = errno;
  if (why == 0 && ::rename(scratch.c_str(), path.c_str()) != 0) why = errno;
  if (why != 0) {
    ::unlink(scratch.c_str());
    if (error) *error = path + ": error while writing to output stream: " + std::strerror(why);
    return false;
  }
  return true;
}

}  // namespace snapshot
