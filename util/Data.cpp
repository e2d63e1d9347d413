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

// A deflate state costs about 256 KiB and an inflate state about 40 KiB with its window:
// allocating one per call cost more than compressing a small packet. Each thread keeps one of
// each kind per window size and resets it between calls, so nothing is shared between threads.
class Streams {
 public:
  Streams() = default;
  Streams(const Streams&) = delete;
  Streams& operator=(const Streams&) = delete;
  ~Streams() {
    for (auto& s : deflaters_)
      if (s.ready) deflateEnd(&s.zs);
    for (auto& s : inflaters_)
      if (s.ready) inflateEnd(&s.zs);
  }

  // A reset deflate stream for `windowBits`, or null with the failure code in `rc`.
  z_stream* deflater(int windowBits, int& rc) {
    Slot& s = deflaters_[windowBits == kGzipWindow ? 1 : 0];
    if (s.ready && deflateReset(&s.zs) == Z_OK) return s.fresh();
    if (s.ready) deflateEnd(&s.zs);
    s.zs = z_stream{};
    rc = deflateInit2(&s.zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    s.ready = rc == Z_OK;
    return s.ready ? &s.zs : nullptr;
  }
  z_stream* inflater(int windowBits, int& rc) {
    Slot& s = inflaters_[windowBits == kGzipWindow ? 1 : 0];
    if (s.ready && inflateReset(&s.zs) == Z_OK) return s.fresh();
    if (s.ready) inflateEnd(&s.zs);
    s.zs = z_stream{};
    rc = inflateInit2(&s.zs, windowBits);
    s.ready = rc == Z_OK;
    return s.ready ? &s.zs : nullptr;
  }

 private:
  struct Slot {
    z_stream zs{};
    bool ready = false;
    // A reset leaves the buffer pointers of the last call, which may have failed half-way:
    // they point into buffers that are gone.
    z_stream* fresh() {
      zs.next_in = nullptr;
      zs.avail_in = 0;
      zs.next_out = nullptr;
      zs.avail_out = 0;
      return &zs;
    }
  };
  Slot deflaters_[2];
  Slot inflaters_[2];
};

Streams& streams() {
  thread_local Streams kept;
  return kept;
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
  int rc = Z_OK;
  z_stream* stream = streams().deflater(windowBits, rc);
  if (stream == nullptr) {
    return fail(what, zlibMessage(z_stream{}, rc), out);
  }
  z_stream& zs = *stream;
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
      return fail(what, zlibMessage(zs, rc), out);
    }
  } while (rc != Z_STREAM_END);
  out.resize(produced);
  return true;
}

// Inflates every stream in `in` (one for zlib; concatenated members for gzip).
// `slice` bounds the input per call (zlib); the output goes to the whole free buffer.
bool inflateAll(std::string_view what, std::span<const std::uint8_t> in,
                std::vector<std::uint8_t>& out, int windowBits, bool members, std::size_t slice,
                std::size_t sizeHint, std::size_t limit) {
  out.clear();
  int rc = Z_OK;
  z_stream* stream = streams().inflater(windowBits, rc);
  if (stream == nullptr) {
    return fail(what, zlibMessage(z_stream{}, rc), out);
  }
  z_stream& zs = *stream;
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
        return fail(what, "inflated size exceeds " + std::to_string(limit) + " bytes", out);
      }
      out.resize(std::min(out.size() * 2, cap));
    }
    zs.next_out = out.data() + produced;
    zs.avail_out = static_cast<uInt>(std::min(out.size() - produced, kMaxAvail));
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
      return fail(what, "unexpected end of stream", out);
    }
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      return fail(what, zlibMessage(zs, rc), out);
    }
  }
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
  return inflateAll("DecompressZlib", in, out, kZlibWindow, false, kZlibSlice, hint, maxInflated);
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
  // The whole buffer per call: a call that ends short of the stream copies what it wrote into
  // the stream's window, so small output slices would copy every byte twice.
  return inflateAll("DecompressGZib", in, out, kGzipWindow, true, kMaxAvail,
                    plausible(hint, in.size()), maxInflated);
}

}  // namespace Core::Util
