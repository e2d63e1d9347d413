// The gzip and zlib pairs against the same work done with zlib directly, timed
// alternately in one loop so both see the same machine state. "ratio" is our
// throughput over zlib's (1.0 = as fast).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "util/Data.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Game-message-like content: repeated field names with varying numbers.
Bytes payload(std::size_t size) {
  // The fixed seed makes the content repeatable, so runs compress the same bytes.
  std::mt19937 gen(11);
  Bytes b;
  b.reserve(size);
  const char* names[] = {"playerId", "gold", "level", "items", "x", "y", "hp", "buff"};
  // Each record is a name followed by a four-byte number. The last one may run past the requested
  // size, and the resize below cuts it off.
  while (b.size() < size) {
    const char* n = names[gen() % 8];
    while (*n != 0) {
      b.push_back(static_cast<std::uint8_t>(*n++));
    }
    // The number is stored low byte first: 70000 is 0x11170 and becomes 70 11 01 00 in hex. Values
    // stay below 100000, so the fourth byte is always zero and gives the compressor something
    // regular to find.
    const std::uint32_t v = gen() % 100000;
    for (int i = 0; i < 4; ++i) {
      b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
  }
  b.resize(size);
  return b;
}

// windowBits selects the framing as well as the window: MAX_WBITS writes a zlib stream, and adding
// 16 writes a gzip one. The matching inflate call must be given the same value.
Bytes zlibDeflate(const Bytes& in, int windowBits) {
  z_stream zs{};
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // The bound depends on the settings made by deflateInit2, so it is asked for afterwards. With
  // that much room, a single deflate call with Z_FINISH can complete the stream.
  Bytes out(deflateBound(&zs, in.size()));
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  // The buffer was sized for the worst case, so it is cut down to the bytes actually produced.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// The reference knows the inflated size up front, which our side does not.
Bytes zlibInflate(const Bytes& in, std::size_t size, int windowBits) {
  z_stream zs{};
  inflateInit2(&zs, windowBits);
  // The output has exactly the original length, which lets one Z_FINISH call inflate everything
  // without growing the buffer.
  Bytes out(size);
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  inflate(&zs, Z_FINISH);
  inflateEnd(&zs);
  return out;
}

// `ours` returns what it inflated, checked once against `data` before timing.
template <typename Ours, typename Ref>
void compareOn(benchmark::State& state, const Bytes& data, Ours ours, Ref ref) {
  // A wrong result skips the benchmark, since the speed of a broken round trip would mean nothing.
  if (ours(data) != data) {
    state.SkipWithError("our round trip gave a wrong result");
    return;
  }
  Clock::duration oursTime{};
  Clock::duration refTime{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    // ref returns nothing, so each reference lambda keeps its own result alive with DoNotOptimize.
    ref(data);
    auto t1 = Clock::now();
    // The returned vector is a temporary that lives until the end of this statement, so the
    // pointer is valid during the call and freeing the vector falls inside our span.
    benchmark::DoNotOptimize(ours(data).data());
    auto t2 = Clock::now();
    refTime += t1 - t0;
    oursTime += t2 - t1;
  }
  // Both throughputs count uncompressed bytes, also where only inflation is timed. As the byte
  // count is the same, the ratio reduces to the times swapped: 2 s for zlib against 4 s for ours
  // gives 0.5.
  const double bytes = static_cast<double>(state.iterations()) * static_cast<double>(data.size());
  const double oursSec = std::chrono::duration<double>(oursTime).count();
  const double refSec = std::chrono::duration<double>(refTime).count();
  state.counters["ours_MBps"] = bytes / oursSec / 1e6;
  state.counters["zlib_MBps"] = bytes / refSec / 1e6;
  state.counters["ratio"] = refSec / oursSec;
}

template <typename Ours, typename Ref>
void compare(benchmark::State& state, Ours ours, Ref ref) {
  compareOn(state, payload(static_cast<std::size_t>(state.range(0))), ours, ref);
}

// One pass compresses and then inflates. The vectors start empty each time, so growing them is
// part of our cost.
void BM_GzipPair(benchmark::State& state) {
  compare(
      state,
      [](const Bytes& data) {
        Bytes packed;
        Bytes back;
        Core::Util::Data::CompressGZib(data, packed);
        Core::Util::Data::DecompressGZib(packed, back);
        return back;
      },
      [](const Bytes& data) {
        const Bytes packed = zlibDeflate(data, MAX_WBITS + 16);
        const Bytes back = zlibInflate(packed, data.size(), MAX_WBITS + 16);
        benchmark::DoNotOptimize(back.data());
      });
}

// The same round trip in zlib framing, hence MAX_WBITS without the 16.
void BM_ZlibPair(benchmark::State& state) {
  compare(
      state,
      [](const Bytes& data) {
        Bytes packed;
        Bytes back;
        Core::Util::Data::CompressZlib(data, packed);
        Core::Util::Data::DecompressZlib(packed, back);
        return back;
      },
      [](const Bytes& data) {
        const Bytes packed = zlibDeflate(data, MAX_WBITS);
        const Bytes back = zlibInflate(packed, data.size(), MAX_WBITS);
        benchmark::DoNotOptimize(back.data());
      });
}

// Inflation alone, the half the socket client runs for every large packet.
void BM_GzipInflate(benchmark::State& state) {
  const Bytes data = payload(static_cast<std::size_t>(state.range(0)));
  // The input is packed once, outside the timing, and both sides inflate this same stream. The
  // lambdas capture it by reference; the original data that compareOn passes in serves for the
  // check, the reference's output size and the throughput.
  const Bytes packed = zlibDeflate(data, MAX_WBITS + 16);
  compareOn(
      state, data,
      [&packed](const Bytes&) {
        Bytes back;
        Core::Util::Data::DecompressGZib(packed, back);
        return back;
      },
      [&packed](const Bytes& original) {
        const Bytes back = zlibInflate(packed, original.size(), MAX_WBITS + 16);
        benchmark::DoNotOptimize(back.data());
      });
}

void BM_ZlibInflate(benchmark::State& state) {
  const Bytes data = payload(static_cast<std::size_t>(state.range(0)));
  // Packed with zlib framing, which has to agree with the windowBits given to zlibInflate below.
  const Bytes packed = zlibDeflate(data, MAX_WBITS);
  compareOn(
      state, data,
      [&packed](const Bytes&) {
        Bytes back;
        Core::Util::Data::DecompressZlib(packed, back);
        return back;
      },
      [&packed](const Bytes& original) {
        const Bytes back = zlibInflate(packed, original.size(), MAX_WBITS);
        benchmark::DoNotOptimize(back.data());
      });
}

}  // namespace

// The sizes are 512 bytes, 8 KiB and 1 MiB, so both the fixed cost per call and the bulk speed
// show up.
BENCHMARK(BM_GzipPair)->Arg(512)->Arg(8 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibPair)->Arg(512)->Arg(8 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GzipInflate)->Arg(512)->Arg(8 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibInflate)->Arg(512)->Arg(8 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
