#include "snapshot/PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>

#include "snapshot/BandPool.h"
#include "snapshot/DeflateWriter.h"

namespace snapshot {

namespace {

// Straight channel values by alpha and premultiplied value, a division each done once.
struct StraightTable {
  unsigned char table[256][256];
  StraightTable() {
    for (unsigned a = 1; a < 256; ++a)
      for (unsigned c = 0; c < 256; ++c)
        table[a][c] = static_cast<unsigned char>(std::min(255u, (c * 255 + a / 2) / a));
  }
};
// Made on first use, not when the program starts: most runs take no pictures.
const StraightTable& straightTable() {
  static const StraightTable table;
  return table;
}

// One row of straight R, G, B, A bytes (the PNG stream's order, after its filter byte) as
// words in memory order. A pixel like the one before it is not converted again: rows are
// mostly runs.
void straightRow(const unsigned char* in, int width, std::uint32_t* out) {
  const StraightTable& straight = straightTable();
  std::uint32_t lastIn = 0, lastOut = 0;  // clear stays clear
  for (int x = 0; x < width; ++x, in += 4) {
    std::uint32_t p;
    std::memcpy(&p, in, 4);
    if (p != lastIn) {
      lastIn = p;
      const unsigned a = p >> 24;
      const unsigned char* undo = straight.table[a];
      lastOut = a == 255 ? (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16
                         : a << 24 | std::uint32_t(undo[p & 0xFF]) << 16 |
                               std::uint32_t(undo[p >> 8 & 0xFF]) << 8 | undo[p >> 16 & 0xFF];
    }
    out[x] = lastOut;
  }
}

// The zlib stream's check sum, zlib's Adler-32: per block short enough that no sum overflows,
// the plain sum and the sum weighted by distance to the block's end, a loop the compiler
// vectorises.
std::uint32_t adler32Of(std::uint32_t adler, const unsigned char* data, std::size_t size) {
  constexpr std::uint32_t kBase = 65521;
  constexpr std::size_t kBlock = 5552;
  std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
  while (size > 0) {
    const std::size_t n = std::min(size, kBlock);
    std::uint32_t sum = 0, weighted = 0;
    for (std::size_t i = 0; i < n; ++i) {
      sum += data[i];
      weighted += std::uint32_t(n - i) * data[i];
    }
    b = std::uint32_t((std::uint64_t(b) + std::uint64_t(n) * a + weighted) % kBase);
    a = (a + sum) % kBase;
    data += n;
    size -= n;
  }
  return b << 16 | a;
}

struct Band {
  int from = 0, to = 0;  // rows
  bool last = false;
  std::vector<unsigned char> deflated;
  std::uint32_t adler = 1;
  bool ok = false;
};

// `count` pixels repeating those `distance` bytes back, as matches of at most 258 bytes;
// `lead` more bytes (a row's filter byte, 0) go before them. Matches are cut so none is left
// shorter than three bytes; only the filter byte alone is too short for one.
void repeatPixels(DeflateWriter& w, std::size_t count, unsigned distance, std::size_t lead = 0) {
  std::size_t total = lead + count * 4;
  while (total >= DeflateWriter::kMinMatch) {
    std::size_t n = std::min<std::size_t>(total, DeflateWriter::kMaxMatch);
    if (total - n != 0 && total - n < DeflateWriter::kMinMatch)
      n = total - DeflateWriter::kMinMatch;
    w.match(unsigned(n), distance);
    total -= n;
  }
  if (total) w.literal(0);
}

// Where a stretch from `x` that repeats the row above ends. Taken greedily, the longer of this
// and the run of one colour: across overlapping boxes a row mostly repeats the one above for
// far longer than any box's own run.
int sameAsAbove(const std::uint32_t* r, const std::uint32_t* up, int x, int width) {
  while (x < width && r[x] == up[x]) ++x;
  return x;
}

void encodeBand(const unsigned char* pixels, int stride, int width, Band& band) {
  const std::size_t rowBytes = std::size_t(width) * 4 + 1;
  const unsigned distanceUp = unsigned(rowBytes);
  const bool useAbove = rowBytes <= DeflateWriter::kMaxDistance;
  const auto pixelsPerRow = static_cast<std::size_t>(width);
  std::vector<std::uint32_t> above(pixelsPerRow), row(pixelsPerRow);
  if (band.from > 0)
    straightRow(pixels + std::size_t(band.from - 1) * std::size_t(stride), width, above.data());
  DeflateWriter w(band.deflated);
  const unsigned char filter = 0;  // none
  std::uint32_t aboveSum = 1;      // the row above's own Adler-32
  for (int y = band.from; y < band.to; ++y) {
    const unsigned char* source = pixels + std::size_t(y) * std::size_t(stride);
    // A row like the one above (most of a screen's) is one match back, its sum the same.
    if (useAbove && y > 0 && y > band.from &&
        std::memcmp(source, source - stride, pixelsPerRow * 4) == 0) {
      repeatPixels(w, pixelsPerRow, distanceUp, 1);
      band.adler = std::uint32_t(adler32_combine(band.adler, aboveSum, z_off_t(rowBytes)));
      continue;
    }
    straightRow(source, width, row.data());
    std::uint32_t rowSum = adler32Of(1, &filter, 1);
    rowSum =
        adler32Of(rowSum, reinterpret_cast<const unsigned char*>(row.data()), pixelsPerRow * 4);
    band.adler = std::uint32_t(adler32_combine(band.adler, rowSum, z_off_t(rowBytes)));
    aboveSum = rowSum;
    const std::uint32_t* r = row.data();
    const std::uint32_t* up = above.data();
    const bool hasAbove = useAbove && y > 0;
    int x = 0;
    if (hasAbove) {  // the filter byte and the row's start, as the row above began
      x = sameAsAbove(r, up, 0, width);
      repeatPixels(w, std::size_t(x), distanceUp, 1);
    } else {
      w.literal(filter);
    }
    while (x < width) {
      const std::uint32_t p = r[x];
      int run = 0, same = 0;
      if (x > 0 && p == r[x - 1])
        for (run = 1; x + run < width && r[x + run] == p;) ++run;
      if (hasAbove && p == up[x]) same = sameAsAbove(r, up, x, width) - x;
      if (run == 0 && same == 0) {
        w.literals(p);
        ++x;
      } else if (run >= same) {
        repeatPixels(w, std::size_t(run), 4);
        x += run;
      } else {
        repeatPixels(w, std::size_t(same), distanceUp);
        x += same;
      }
    }
    row.swap(above);
  }
  w.finish(band.last);
  band.ok = true;
}

void putBig32(std::vector<unsigned char>& out, std::uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v >> 24),
                              static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
  out.insert(out.end(), b, b + 4);
}

// Length, type, data and the CRC of type and data; the data is already at the end of `out`,
// after the room left for length and type at `at`.
void closeChunk(std::vector<unsigned char>& out, std::size_t at, const char* type) {
  const std::uint32_t size = std::uint32_t(out.size() - at - 8);
  for (int i = 0; i < 4; ++i)
    out[at + std::size_t(i)] = static_cast<unsigned char>(size >> (24 - 8 * i));
  std::memcpy(out.data() + at + 4, type, 4);
  putBig32(out, std::uint32_t(crc32(0, out.data() + at + 4, uInt(size + 4))));
}

std::size_t openChunk(std::vector<unsigned char>& out) {
  const std::size_t at = out.size();
  out.resize(at + 8);
  return at;
}

}  // namespace

bool PngEncoder::encode(const unsigned char* pixels, int stride, int width, int height,
                        std::vector<unsigned char>& png) {
  constexpr int kBands = 4, kMinRows = 64;
  const int bandCount = std::clamp(height / kMinRows, 1, kBands);
  const int perBand = (height + bandCount - 1) / bandCount;
  std::vector<Band> bands(static_cast<std::size_t>(bandCount));
  for (int i = 0; i < bandCount; ++i) {
    bands[std::size_t(i)].from = std::min(height, i * perBand);
    bands[std::size_t(i)].to = std::min(height, (i + 1) * perBand);
    bands[std::size_t(i)].last = i + 1 == bandCount;
  }
  std::vector<std::function<void()>> jobs;
  for (Band& band : bands)
    jobs.push_back([&, b = &band] {
      try {
        encodeBand(pixels, stride, width, *b);
      } catch (const std::bad_alloc&) {
        b->ok = false;
      }
    });
  BandPool::instance().run(jobs);

  const std::size_t rowBytes = std::size_t(width) * 4 + 1;
  std::size_t size = 64;
  for (const Band& b : bands) {
    if (!b.ok) return false;
    size += b.deflated.size();
  }
  png.assign({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
  png.reserve(size);
  std::size_t at = openChunk(png);
  putBig32(png, std::uint32_t(width));
  putBig32(png, std::uint32_t(height));
  png.insert(png.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, filtered, progressive
  closeChunk(png, at, "IHDR");
  at = openChunk(png);
  png.insert(png.end(), {0x78, 0x01});  // a zlib stream with a 32 KiB window
  uLong adler = 1;
  for (const Band& b : bands) {
    png.insert(png.end(), b.deflated.begin(), b.deflated.end());
    adler = adler32_combine(adler, b.adler, z_off_t(std::size_t(b.to - b.from) * rowBytes));
  }
  putBig32(png, std::uint32_t(adler));
  closeChunk(png, at, "IDAT");
  closeChunk(png, openChunk(png), "IEND");
  return true;
}

}  // namespace snapshot
