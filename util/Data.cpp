#include "util/Data.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace Core::Util {

namespace {

constexpr std::size_t kZlibSlice = 1024;
constexpr std::size_t kGzipRead = 4096;
constexpr int kZlibWindow = MAX_WBITS;
constexpr int kGzipWindow = MAX_WBITS + 16;

// zlib's counters are 32-bit; hand it at most this much per call.
constexpr std::size_t kMaxAvail = 1u << 30;

std::string zlibMessage(const z_stream& zs, int rc) {
  if (zs.msg != nullptr) {
    return zs.msg;
  }
  switch (rc) {
    case Z_BUF_ERROR:
      return "unexpected end of stream";
    case Z_MEM_ERROR:
      return "out of memory";
    case Z_DATA_ERROR:
      return "invalid data";
    default:
      return "error " + std::to_string(rc);
  }
}

bool fail(std::string_view what, std::string_view why, std::vector<std::uint8_t>& out) {
  out.clear();
  engine::Log::error(std::string(what) + " failed: " + std::string(why));
  return false;
}

Bytef* input(std::span<const std::uint8_t> in) {
  // zlib never writes through next_in; its header just lacks const.
  return const_cast<Bytef*>(reinterpret_cast<const Bytef*>(in.data()));
}

// Deflates `in` into `out`, feeding at most `slice` bytes per call.
bool deflateAll(std::string_view what, std::span<const std::uint8_t> in,
                std::vector<std::uint8_t>& out, int windowBits, std::size_t slice) {
  out.clear();
  z_stream zs{};
  int rc = deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  if (rc != Z_OK) {
    return fail(what, zlibMessage(zs, rc), out);
  }
  out.resize(deflateBound(&zs, static_cast<uLong>(std::min(in.size(), kMaxAvail))) + 64);
  std::size_t consumed = 0;
  std::size_t produced = 0;
  int flush = Z_NO_FLUSH;
  do {
    if (zs.avail_in == 0 && flush == Z_NO_FLUSH) {
      const std::size_t take = std::min(slice, in.size() - consumed);
      zs.next_in = input(in.subspan(consumed, take));
      zs.avail_in = static_cast<uInt>(take);
      consumed += take;
      if (consumed == in.size()) {
        flush = Z_FINISH;
      }
    }
    if (produced == out.size()) {
      out.resize(out.size() * 2);
    }
    zs.next_out = out.data() + produced;
    zs.avail_out = static_cast<uInt>(std::min(out.size() - produced, kMaxAvail));
    const uInt before = zs.avail_out;
    rc = deflate(&zs, flush);
    produced += before - zs.avail_out;
    if (rc == Z_STREAM_ERROR) {
      deflateEnd(&zs);
      return fail(what, zlibMessage(zs, rc), out);
    }
  } while (rc != Z_STREAM_END);
  deflateEnd(&zs);
  out.resize(produced);
  return true;
}

// Inflates every stream in `in` (one for zlib; concatenated members for gzip).
// `slice` bounds the input per call (zlib) and `chunk` the output per call (gzip).
bool inflateAll(std::string_view what, std::span<const std::uint8_t> in,
                std::vector<std::uint8_t>& out, int windowBits, bool members, std::size_t slice,
                std::size_t chunk, std::size_t sizeHint, std::size_t limit) {
  out.clear();
  z_stream zs{};
  int rc = inflateInit2(&zs, windowBits);
  if (rc != Z_OK) {
    return fail(what, zlibMessage(zs, rc), out);
  }
  // One byte past the limit is enough to tell that the limit was crossed.
  const std::size_t cap = limit == SIZE_MAX ? limit : limit + 1;
  // One spare byte: a stream whose size was guessed right still has room to
  // report its end without the buffer doubling.
  const std::size_t first = sizeHint >= SIZE_MAX - 1 ? sizeHint : sizeHint + 1;
  out.resize(std::min(std::max<std::size_t>(first, 4096), cap));
  std::size_t consumed = 0;
  std::size_t produced = 0;
  for (;;) {
    if (zs.avail_in == 0 && consumed < in.size()) {
      const std::size_t take = std::min(slice, in.size() - consumed);
      zs.next_in = input(in.subspan(consumed, take));
      zs.avail_in = static_cast<uInt>(take);
      consumed += take;
    }
    if (produced == out.size()) {
      if (produced > limit) {
        inflateEnd(&zs);
        return fail(what, "inflated size exceeds " + std::to_string(limit) + " bytes", out);
      }
      out.resize(std::min(out.size() * 2, cap));
    }
    zs.next_out = out.data() + produced;
    zs.avail_out = static_cast<uInt>(std::min({out.size() - produced, chunk, kMaxAvail}));
    const uInt before = zs.avail_out;
    rc = inflate(&zs, Z_NO_FLUSH);
    produced += before - zs.avail_out;
    if (rc == Z_STREAM_END) {
      const std::size_t rest = zs.avail_in + (in.size() - consumed);
      if (rest == 0) {
        break;
      }
      // Another gzip member follows; anything else after a complete, checked
      // stream is ignored.
      const std::size_t at = in.size() - rest;
      if (!members || rest < 2 || in[at] != 0x1F || in[at + 1] != 0x8B) {
        break;
      }
      inflateReset(&zs);
      continue;
    }
    if (rc == Z_BUF_ERROR && zs.avail_in == 0 && consumed == in.size()) {
      inflateEnd(&zs);
      return fail(what, "unexpected end of stream", out);
    }
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      const std::string why = zlibMessage(zs, rc);
      inflateEnd(&zs);
      return fail(what, why, out);
    }
  }
  inflateEnd(&zs);
  if (produced > limit) {
    return fail(what, "inflated size exceeds " + std::to_string(limit) + " bytes", out);
  }
  out.resize(produced);
  return true;
}

// Deflate expands at most about 1032:1, so a larger claimed size is not believed.
std::size_t plausible(std::size_t claimed, std::size_t inSize) {
  constexpr std::size_t kMaxRatio = 1032;
  return std::min(claimed, inSize > SIZE_MAX / kMaxRatio ? SIZE_MAX : inSize * kMaxRatio);
}

}  // namespace

bool Data::CompressZlib(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
  return deflateAll("CompressZlib", in, out, kZlibWindow, kZlibSlice);
}

bool Data::DecompressZlib(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out,
                          std::uint32_t outDataRefLen, std::size_t maxInflated) {
  const std::size_t hint = plausible(outDataRefLen != 0 ? outDataRefLen : in.size() * 4, in.size());
  return inflateAll("DecompressZlib", in, out, kZlibWindow, false, kZlibSlice, kMaxAvail, hint,
                    maxInflated);
}

bool Data::CompressGZib(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
  // Written in one piece: the whole input goes to the compressor at once.
  return deflateAll("CompressGZib", in, out, kGzipWindow, kMaxAvail);
}

bool Data::DecompressGZib(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out,
                          std::size_t maxInflated) {
  if (in.size() < 2 || in[0] != 0x1F || in[1] != 0x8B) {
    out.assign(in.begin(), in.end());
    return true;
  }
  // The trailer holds the member's size mod 2^32: a good first guess for the buffer.
  std::size_t hint = in.size() * 4;
  if (in.size() >= 18) {
    const std::size_t n = in.size();
    hint = static_cast<std::size_t>(in[n - 4]) | static_cast<std::size_t>(in[n - 3]) << 8 |
           static_cast<std::size_t>(in[n - 2]) << 16 | static_cast<std::size_t>(in[n - 1]) << 24;
  }
  return inflateAll("DecompressGZib", in, out, kGzipWindow, true, kMaxAvail, kGzipRead,
                    plausible(hint, in.size()), maxInflated);
}

}  // namespace Core::Util
