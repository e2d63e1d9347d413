/*
 * Tests the zlib and gzip helpers in both directions. Compressed output is inflated by zlib
 * directly as well as by the helpers, and fixture files supply streams the helpers did not
 * produce. The remaining tests pin down the edges: input that is not gzip is copied through,
 * damaged streams fail with an empty result and one error line, a size limit caps the inflated
 * output, and bytes after a finished stream are ignored. Inputs come from fixed seeds and a
 * repeating text, so each run sees the same data.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "util/Data.h"

namespace {

using Core::Util::Data;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened is recorded as a failure but does not stop the test; the caller
// then gets an empty vector. Binary mode keeps line-ending translation from altering the
// compressed bytes.
Bytes readFixture(const std::string& name) {
  std::ifstream in(std::string(LH_UTIL_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  Bytes b(size);
  for (auto& x : b) {
    x = static_cast<std::uint8_t>(gen());
  }
  return b;
}

// Builds compressible text of exactly `size` bytes. The digit after each phrase depends on the
// length so far: the phrase is 22 bytes in UTF-8, so the first digit is '2', and the second, at
// length 45, is '5'. The final resize may cut a phrase, or its multibyte character, in the middle.
Bytes textBytes(std::size_t size) {
  const std::string word = "frame tick packet 帧 ";
  Bytes b;
  while (b.size() < size) {
    b.insert(b.end(), word.begin(), word.end());
    b.push_back(static_cast<std::uint8_t>('0' + b.size() % 10));
  }
  b.resize(size);
  return b;
}

// Inflates with zlib itself, so our output is checked against the codec, not
// against our own decoder.
Bytes zlibInflate(const Bytes& in, int windowBits) {
  z_stream zs{};
  EXPECT_EQ(inflateInit2(&zs, windowBits), Z_OK);
  Bytes out(1 << 16);
  std::size_t produced = 0;
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  int rc = Z_OK;
  // The buffer starts at 64 KiB and doubles when full, so 300,000 bytes take it through 131,072
  // and 262,144 to 524,288. Doubling before the call matters: inflate needs output space to make
  // progress, and without it would return Z_BUF_ERROR. Truncated input also ends the loop that
  // way, and the Z_STREAM_END check then fails.
  while (rc == Z_OK) {
    if (produced == out.size()) {
      out.resize(out.size() * 2);
    }
    zs.next_out = out.data() + produced;
    zs.avail_out = static_cast<uInt>(out.size() - produced);
    rc = inflate(&zs, Z_NO_FLUSH);
    produced = out.size() - zs.avail_out;
  }
  EXPECT_EQ(rc, Z_STREAM_END);
  EXPECT_EQ(zs.avail_in, 0u) << "trailing bytes after the stream";
  inflateEnd(&zs);
  out.resize(produced);
  return out;
}

struct Sample {
  const char* name;
  Bytes data;
};

// Covers empty and tiny inputs, both sides of 1024 bytes, data that hardly compresses, and data
// that compresses very well. The gzip magic appears here as plain data, which must be compressed
// like any other bytes.
std::vector<Sample> samples() {
  return {
      {"empty", {}},
      {"one byte", {0x42}},
      {"gzip magic only", {0x1F, 0x8B}},
      {"1023 random", randomBytes(1023, 1)},
      {"1024 random", randomBytes(1024, 2)},
      {"1025 random", randomBytes(1025, 3)},
      {"100k random", randomBytes(100'000, 4)},
      {"300k text", textBytes(300'000)},
      {"2 MiB zeros", Bytes(2u << 20, 0)},
  };
}

TEST(Data, ZlibRoundTripAndStreamFormat) {
  for (const auto& s : samples()) {
    SCOPED_TRACE(s.name);
    Bytes packed;
    ASSERT_TRUE(Data::CompressZlib(s.data, packed));
    // Two header bytes and four Adler-32 bytes are the least a zlib stream can have; the check
    // also guards the indexing below.
    ASSERT_GE(packed.size(), 6u);
    // RFC 1950 header: deflate, 32K window, default level, check bits valid.
    EXPECT_EQ(packed[0], 0x78);
    EXPECT_EQ(packed[1], 0x9C);
    EXPECT_EQ(zlibInflate(packed, MAX_WBITS), s.data);
    Bytes back{9, 9, 9};  // stale content must not survive
    ASSERT_TRUE(Data::DecompressZlib(packed, back));
    EXPECT_EQ(back, s.data);
  }
}

TEST(Data, GzipRoundTripAndMemberFormat) {
  for (const auto& s : samples()) {
    SCOPED_TRACE(s.name);
    Bytes packed;
    ASSERT_TRUE(Data::CompressGZib(s.data, packed));
    // A gzip member has at least a 10-byte header and an 8-byte trailer, even for empty input.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1F);
    EXPECT_EQ(packed[1], 0x8B);
    EXPECT_EQ(packed[2], 0x08);
    // Adding 16 to the window bits tells zlib to accept a gzip wrapper only, so a bare zlib stream
    // would fail here.
    EXPECT_EQ(zlibInflate(packed, MAX_WBITS + 16), s.data);
    Bytes back;
    ASSERT_TRUE(Data::DecompressGZib(packed, back));
    EXPECT_EQ(back, s.data);
  }
}

TEST(Data, DecompressZlibIgnoresTheLengthArgument) {
  const Bytes text = textBytes(50'000);
  Bytes packed;
  ASSERT_TRUE(Data::CompressZlib(text, packed));
  // The values run from 0 through one below, equal to and one above the real size up to the 32-bit
  // maximum; the output must be the same for all of them.
  for (std::uint32_t len : {0u, 1u, 49'999u, 50'000u, 50'001u, 0xFFFFFFFFu}) {
    Bytes back;
    ASSERT_TRUE(Data::DecompressZlib(packed, back, len)) << len;
    EXPECT_EQ(back, text) << len;
  }
}

TEST(Data, InflatesPythonsOutput) {
  const Bytes plain = readFixture("plain.txt");
  // Without this stop, a missing fixture would leave an empty expected text for the comparisons
  // below.
  ASSERT_FALSE(plain.empty());
  for (const char* name : {"python.gz", "python_members.gz"}) {
    Bytes out;
    ASSERT_TRUE(Data::DecompressGZib(readFixture(name), out)) << name;
    EXPECT_EQ(out, plain) << name;
  }
  Bytes out;
  ASSERT_TRUE(Data::DecompressZlib(readFixture("python.zlib"), out));
  EXPECT_EQ(out, plain);
}

TEST(Data, NonGzipInputPassesThrough) {
  const Bytes cases[] = {
      {},
      {0x1F},
      {0x8B},
      {0x1F, 0x8C, 0x08},
      {0x8B, 0x1F},
      {'h', 'e', 'l', 'l', 'o'},
      {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01},  // a zlib stream is not gzip
  };
  lhtest::LogCapture log;
  for (const auto& in : cases) {
    // The old content makes a call that returns true without writing `out` visible.
    Bytes out{1, 2, 3};
    EXPECT_TRUE(Data::DecompressGZib(in, out));
    EXPECT_EQ(out, in);
  }
  EXPECT_TRUE(log.lines().empty());
}

// Each case: a damaged stream, which must give false, an empty result and one log line.
TEST(Data, CorruptAndTruncatedStreamsFailCleanly) {
  const Bytes text = textBytes(20'000);
  Bytes gz;
  Bytes zl;
  ASSERT_TRUE(Data::CompressGZib(text, gz));
  ASSERT_TRUE(Data::CompressZlib(text, zl));

  // Both helpers take the stream by value, so gz and zl stay intact for the next case.
  auto cut = [](Bytes b, std::size_t keep) {
    b.resize(keep);
    return b;
  };
  auto flip = [](Bytes b, std::size_t at) {
    // XOR with a non-zero mask changes the byte whatever it held, so the damage is real in every
    // case.
    b[at] ^= 0x5A;
    return b;
  };
  struct Case {
    const char* name;
    bool gzip;
    Bytes data;
  };
  // The gzip trailer is the last 8 bytes: the CRC in the first four, the size in the last four. So
  // size - 6 hits the CRC, size - 1 the top byte of the length, and cutting 2 bytes leaves the
  // length incomplete.
  const Case cases[] = {
      {"gzip header only", true, cut(gz, 10)},
      {"gzip magic and method", true, cut(gz, 3)},
      {"gzip cut mid body", true, cut(gz, gz.size() / 2)},
      {"gzip without trailer", true, cut(gz, gz.size() - 8)},
      {"gzip half trailer", true, cut(gz, gz.size() - 2)},
      {"gzip bad method", true, flip(gz, 2)},
      {"gzip body flipped", true, flip(gz, gz.size() / 2)},
      {"gzip crc flipped", true, flip(gz, gz.size() - 6)},
      {"gzip size flipped", true, flip(gz, gz.size() - 1)},
      {"gzip bad second member", true,
       [&] {
         // The first member is whole, and the second starts with a valid magic and method but ends
         // inside its header. Output already gained from the first member must be dropped too.
         Bytes b = gz;
         b.insert(b.end(), {0x1F, 0x8B, 0x08, 0x00, 0xFF});
         return b;
       }()},
      {"zlib empty", false, {}},
      {"zlib header only", false, cut(zl, 2)},
      {"zlib cut mid body", false, cut(zl, zl.size() / 2)},
      {"zlib without adler", false, cut(zl, zl.size() - 4)},
      {"zlib bad header", false, flip(zl, 0)},
      {"zlib body flipped", false, flip(zl, zl.size() / 2)},
      {"zlib adler flipped", false, flip(zl, zl.size() - 1)},
      {"gzip fed to zlib", false, gz},
      {"random bytes", false, randomBytes(5000, 9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lhtest::LogCapture log;
    Bytes out{7, 7, 7};
    const bool ok = c.gzip ? Data::DecompressGZib(c.data, out) : Data::DecompressZlib(c.data, out);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(out.empty());
    const auto errors = log.texts(engine::LogLevel::Error);
    // This must be an ASSERT, as errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.gzip ? "DecompressGZib" : "DecompressZlib"), std::string::npos)
        << errors[0];
  }
}

TEST(Data, InflatedSizeLimit) {
  const Bytes text = textBytes(100'000);
  Bytes gz;
  Bytes zl;
  ASSERT_TRUE(Data::CompressGZib(text, gz));
  ASSERT_TRUE(Data::CompressZlib(text, zl));
  struct Case {
    std::size_t limit;
    bool ok;
  };
  // The limit is inclusive: 100,000 bytes pass at 100,000 and fail at 99,999. A limit of 0 means
  // no output is allowed, not that there is no limit.
  const Case cases[] = {
      {100'000, true}, {99'999, false}, {4096, false}, {0, false}, {1u << 30, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    lhtest::LogCapture log;
    Bytes a;
    Bytes b;
    EXPECT_EQ(Data::DecompressGZib(gz, a, c.limit), c.ok);
    EXPECT_EQ(Data::DecompressZlib(zl, b, 0, c.limit), c.ok);
    EXPECT_EQ(a, c.ok ? text : Bytes{});
    EXPECT_EQ(b, c.ok ? text : Bytes{});
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), c.ok ? 0u : 2u);
  }
  // The limit covers all members together, not each one.
  Bytes twice = gz;
  // Each member inflates to 100,000 bytes, under the 150,000 limit alone but over it as a pair.
  twice.insert(twice.end(), gz.begin(), gz.end());
  lhtest::LogCapture log;
  Bytes out;
  EXPECT_FALSE(Data::DecompressGZib(twice, out, 150'000));
  EXPECT_TRUE(log.contains("exceeds 150000"));
  EXPECT_TRUE(Data::DecompressGZib(twice, out, 200'000));
  EXPECT_EQ(out.size(), 200'000u);
}

TEST(Data, DefaultLimitStopsACompressionBomb) {
  // 64 MiB of zeros packs into about 64 KiB; a lying size field must not matter.
  const Bytes zeros(64u << 20, 0);
  Bytes gz;
  Bytes zl;
  ASSERT_TRUE(Data::CompressGZib(zeros, gz));
  ASSERT_TRUE(Data::CompressZlib(zeros, zl));
  ASSERT_LT(gz.size(), 200'000u);
  lhtest::LogCapture log;
  Bytes out;
  EXPECT_FALSE(Data::DecompressGZib(gz, out));
  EXPECT_TRUE(out.empty());
  // The length argument must not raise the limit either, even at its maximum.
  EXPECT_FALSE(Data::DecompressZlib(zl, out, 0xFFFFFFFFu));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(log.contains("exceeds"));
}

TEST(Data, DataAfterACompleteStreamIsIgnored) {
  const Bytes text = textBytes(3000);
  Bytes gz;
  Bytes zl;
  ASSERT_TRUE(Data::CompressGZib(text, gz));
  ASSERT_TRUE(Data::CompressZlib(text, zl));
  // The bytes added here do not begin with the gzip magic, so they do not count as another member;
  // a broken member after the first is an error instead.
  gz.insert(gz.end(), {0, 0, 0, 0});
  zl.insert(zl.end(), {0xAB, 0xCD});
  Bytes out;
  EXPECT_TRUE(Data::DecompressGZib(gz, out));
  EXPECT_EQ(out, text);
  EXPECT_TRUE(Data::DecompressZlib(zl, out));
  EXPECT_EQ(out, text);
}

}  // namespace
