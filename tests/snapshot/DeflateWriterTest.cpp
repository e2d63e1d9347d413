/*
 * Checks the deflate writer against zlib's own inflater. Literals and matches go to the writer
 * while the plain bytes they stand for are built alongside; the stream is closed with finish,
 * inflated, and compared with those bytes. The first test runs a table of parses, each through a
 * fresh writer, and the second joins the output of two writers into one stream.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "snapshot/DeflateWriter.h"

namespace {

// A parse written through the writer, and the bytes it stands for, built alongside.
struct Parse {
  std::vector<unsigned char> deflated;
  std::string expected;
  // Built on deflated, so that member must stay declared, and thereby constructed, before this
  // one.
  snapshot::DeflateWriter writer{deflated};

  void literal(unsigned char b) {
    writer.literal(b);
    expected.push_back(static_cast<char>(b));
  }
  void match(unsigned length, unsigned distance) {
    writer.match(length, distance);
    // Copied byte by byte because a match may overlap its own output: after "ab", length 5 at
    // distance 2 appends "ababa". The distance must not exceed the bytes already written.
    for (unsigned i = 0; i < length; ++i) expected.push_back(expected[expected.size() - distance]);
  }
};

// zlib's raw inflate of `data`; empty with `ok` false when zlib refuses it.
std::string inflated(const std::vector<unsigned char>& data, bool* ok) {
  z_stream z{};
  // Negative window bits mean raw deflate, with no zlib header or checksum, and a 32 KB window.
  inflateInit2(&z, -15);
  std::string out(1 << 16, '\0');
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = uInt(data.size());
  int rc = Z_OK;
  std::size_t have = 0;
  while (rc == Z_OK) {
    // inflate needs room to make progress; with a full buffer it would return Z_BUF_ERROR and end
    // the loop early.
    if (have == out.size()) out.resize(out.size() * 2);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + have);
    z.avail_out = uInt(out.size() - have);
    rc = inflate(&z, Z_NO_FLUSH);
    have = out.size() - z.avail_out;
  }
  *ok = rc == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  out.resize(have);
  return out;
}

struct Case {
  const char* name;
  std::function<void(Parse&)> write;
};

TEST(DeflateWriterTest, ZlibInflatesEveryParseToItsBytes) {
  const std::vector<Case> cases = {
      {"nothing", [](Parse&) {}},
      {"every byte value",
       [](Parse& p) {
         for (int i = 0; i < 256; ++i) p.literal(static_cast<unsigned char>(i));
       }},
      {"every length at distance one and four",
       [](Parse& p) {
         for (int i = 0; i < 4; ++i) p.literal(static_cast<unsigned char>(i * 9));
         // 3 to 258 is deflate's whole length range. The four literals before it give distance 4
         // something to reach.
         for (unsigned l = 3; l <= 258; ++l) p.match(l, l % 2 ? 1 : 4);
       }},
      {"distances from 1 to 32768 at each code's edges",
       [](Parse& p) {
         std::uint32_t seed = 1;
         // Fills a whole window first, so that even distance 32768 points at written bytes.
         for (int i = 0; i < 32768; ++i) {
           seed = seed * 1103515245u + 12345u;
           p.literal(static_cast<unsigned char>(seed >> 16));
         }
         // Each power of two is tried with its neighbours, such as 3, 4 and 5; the bounds drop 0
         // and 32769.
         for (unsigned d = 1; d <= 32768; d *= 2)
           for (unsigned e : {d - 1, d, d + 1})
             if (e >= 1 && e <= 32768) p.match(3 + e % 256, e);
       }},
      {"more tokens than one block holds",
       [](Parse& p) {
         for (std::size_t i = 0; i < 3 * snapshot::DeflateWriter::kBlockTokens + 7; ++i) {
           if (i % 5 == 4)
             p.match(3 + unsigned(i % 200), 1 + unsigned(i % 3));
           else
             p.literal(static_cast<unsigned char>(i * 31));
         }
       }},
      {"counts skewed past a 15-bit code",
       [](Parse& p) {
         // Fibonacci counts give a Huffman tree as deep as there are symbols.
         std::uint32_t a = 1, b = 1;
         // The counts run 1, 1, 2, 3, 5 up to 121393 for the 26th symbol.
         for (int s = 0; s < 26; ++s) {
           for (std::uint32_t k = 0; k < a; ++k) p.literal(static_cast<unsigned char>(s));
           const std::uint32_t next = a + b;
           a = b;
           b = next;
         }
       }},
      {"one symbol only", [](Parse& p) { p.literal('x'); }},
  };
  for (const Case& c : cases) {
    Parse p;
    c.write(p);
    p.writer.finish(true);
    bool ok = false;
    const std::string out = inflated(p.deflated, &ok);
    EXPECT_TRUE(ok) << c.name;
    EXPECT_EQ(out.size(), p.expected.size()) << c.name;
    EXPECT_TRUE(out == p.expected) << c.name;
  }
}

TEST(DeflateWriterTest, PartsJoinIntoOneStreamAndMayReachBackIntoEarlierParts) {
  std::vector<unsigned char> first, second;
  std::string expected;
  {
    snapshot::DeflateWriter w(first);
    for (char c : std::string("the quick brown fox ")) {
      w.literal(static_cast<unsigned char>(c));
      expected.push_back(c);
    }
    w.finish(false);
  }
  // An unfinished part ends in an empty stored block: length 0, then its complement. That leaves
  // it on a byte boundary, so the next part can simply be appended.
  EXPECT_EQ(std::vector<unsigned char>(first.end() - 4, first.end()),
            (std::vector<unsigned char>{0x00, 0x00, 0xFF, 0xFF}));
  {
    snapshot::DeflateWriter w(second);  // a writer of its own, as a helper thread has
    // The first part is exactly 20 bytes, so this match lies wholly in data this writer never saw.
    w.match(20, 20);
    expected += expected.substr(0, 20);
    w.literal('!');
    expected.push_back('!');
    w.finish(true);
  }
  first.insert(first.end(), second.begin(), second.end());
  bool ok = false;
  EXPECT_EQ(inflated(first, &ok), expected);
  EXPECT_TRUE(ok);
}

}  // namespace
