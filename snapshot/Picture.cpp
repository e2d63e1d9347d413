#include "snapshot/Picture.h"

#include <cairo.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>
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

void putBig32(std::vector<unsigned char>& out, std::uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v >> 24),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
  out.insert(out.end(), b, b + 4);
}

void putChunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data,
              std::size_t size) {
  putBig32(out, std::uint32_t(size));
  const std::size_t at = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  putBig32(out, std::uint32_t(crc32(0, out.data() + at, uInt(size + 4))));
}

// One pass from the premultiplied pixels to rows of straight RGBA, each with the "sub" filter
// (a byte minus the one four bytes left): flat UI areas become runs of zeros.
// Straight channel values by alpha and premultiplied value, a division each done once.
struct StraightTable {
  unsigned char table[256][256];
  StraightTable() {
    for (unsigned a = 1; a < 256; ++a)
      for (unsigned c = 0; c < 256; ++c)
        table[a][c] = static_cast<unsigned char>(std::min(255u, (c * 255 + a / 2) / a));
  }
};
const StraightTable kStraight;

void filteredRows(const unsigned char* data, int stride, int w, int h,
                  std::vector<unsigned char>& out) {
  const std::size_t rowBytes = std::size_t(w) * 4 + 1;
  out.resize(rowBytes * std::size_t(h));
  for (int y = 0; y < h; ++y) {
    unsigned char* o = out.data() + std::size_t(y) * rowBytes;
    *o++ = 2;
    const unsigned char* in = data + std::size_t(y) * std::size_t(stride);
    for (int x = 0; x < w; ++x, in += 4, o += 4) {
      std::uint32_t p;
      std::memcpy(&p, in, 4);
      const unsigned a = p >> 24;
      o[0] = static_cast<unsigned char>(p >> 16);
      o[1] = static_cast<unsigned char>(p >> 8);
      o[2] = static_cast<unsigned char>(p);
      o[3] = static_cast<unsigned char>(a);
      if (a != 0 && a != 255) {  // most pixels have nothing to undo
        const unsigned char* undo = kStraight.table[a];
        for (int c = 0; c < 3; ++c) o[c] = undo[o[c]];
      }
    }
  }
  for (int y = h - 1; y > 0; --y) {
    unsigned char* row = out.data() + std::size_t(y) * rowBytes + 1;
    const unsigned char* above = row - rowBytes;
    for (std::size_t i = 0; i + 1 < rowBytes; ++i)
      row[i] = static_cast<unsigned char>(row[i] - above[i]);
  }
}

// One band of rows as raw deflate data at zlib's fastest, matching runs only; every band but
// the last ends on a byte boundary without closing the stream, so the bands join into one.
bool deflateBand(const unsigned char* in, std::size_t size, bool last,
                 std::vector<unsigned char>& out) {
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 9, Z_RLE) != Z_OK) return false;
  out.resize(deflateBound(&z, uLong(size)) + 16);
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = uInt(size);
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return last ? rc == Z_STREAM_END : rc == Z_OK && z.avail_in == 0;
}

// The zlib stream of `raw`, its bands compressed at once: encoding is most of a picture's time.
bool deflated(const std::vector<unsigned char>& raw, std::size_t rowBytes,
              std::vector<unsigned char>& out) {
  constexpr std::size_t kBands = 4, kMinRows = 64;
  const std::size_t rows = raw.size() / rowBytes;
  const std::size_t bands = std::clamp<std::size_t>(rows / kMinRows, 1, kBands);
  const std::size_t perBand = (rows + bands - 1) / bands;
  std::vector<std::vector<unsigned char>> parts(bands);
  std::vector<uLong> sums(bands);
  std::vector<std::size_t> sizes(bands);
  std::vector<char> ok(bands, 0);
  const auto run = [&](std::size_t i) {
    const std::size_t from = std::min(rows, i * perBand) * rowBytes;
    const std::size_t to = std::min(rows, (i + 1) * perBand) * rowBytes;
    sizes[i] = to - from;
    sums[i] = adler32(1, raw.data() + from, uInt(to - from));
    ok[i] = deflateBand(raw.data() + from, to - from, i + 1 == bands, parts[i]);
  };
  std::vector<std::thread> helpers;
  std::size_t inline_ = 0;  // bands left to this thread when no helper could be started
  for (std::size_t i = 1; i < bands; ++i) {
    try {
      helpers.emplace_back(run, i);
    } catch (const std::system_error&) {
      inline_ = i;
      break;
    }
  }
  run(0);
  if (inline_)
    for (std::size_t i = inline_; i < bands; ++i) run(i);
  for (auto& t : helpers) t.join();
  out = {0x78, 0x01};
  uLong sum = 1;
  for (std::size_t i = 0; i < bands; ++i) {
    if (!ok[i]) return false;
    out.insert(out.end(), parts[i].begin(), parts[i].end());
    sum = adler32_combine(sum, sums[i], z_off_t(sizes[i]));
  }
  putBig32(out, std::uint32_t(sum));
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
  std::vector<unsigned char> raw, idat;
  filteredRows(cairo_image_surface_get_data(surface_), cairo_image_surface_get_stride(surface_), w,
               h, raw);
  if (!deflated(raw, std::size_t(w) * 4 + 1, idat)) {
    if (error) *error = path + ": out of memory";
    return false;
  }
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.reserve(idat.size() + 64);
  std::vector<unsigned char> header;
  putBig32(header, std::uint32_t(w));
  putBig32(header, std::uint32_t(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, filtered, progressive
  putChunk(png, "IHDR", header.data(), header.size());
  putChunk(png, "IDAT", idat.data(), idat.size());
  putChunk(png, "IEND", nullptr, 0);

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    if (error) *error = path + ": cannot open for writing";
    return false;
  }
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  if (std::fclose(file) != 0) ok = false;
  if (!ok && error) *error = path + ": error while writing to output stream";
  return ok;
}

}  // namespace snapshot
