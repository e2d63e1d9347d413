/*
 * Feeds hand-built byte streams to a packet cutter and compares the packets it passes to a sink
 * with those put in. Wire encodes a packet; Harness appends a stream in chunks, cuts after each
 * append and collects the results, so receive boundaries can fall anywhere in a packet. Further
 * tests use the cutter directly for resetting, a throwing sink and a sink with limited room.
 * Append comes before Cut, which works on what is buffered.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "net/PackageEx.h"
#include "net/PackageFactoryEx.h"
#include "net/PacketCutter.h"
#include "util/Data.h"

using Core::Net::Package;
using Core::Net::PackageFactoryEx;
using Core::Net::PacketCutter;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Both header words are little-endian. The first holds the id from bit 16 up, the error in bits 1
// to 15 and the flag in bit 0: id 11 with error 3 gives 0x000B0006, stored as 06 00 0B 00. An
// error above 32767 would spill into the id.
Bytes Wire(std::uint32_t id, const Bytes& body, std::uint32_t flag = 0, std::uint32_t error = 0) {
  const std::uint32_t word = (id << 16) | (error << 1) | flag;
  const auto len = static_cast<std::uint32_t>(body.size());
  Bytes b = {static_cast<std::uint8_t>(word),       static_cast<std::uint8_t>(word >> 8),
             static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24),
             static_cast<std::uint8_t>(len),        static_cast<std::uint8_t>(len >> 8),
             static_cast<std::uint8_t>(len >> 16),  static_cast<std::uint8_t>(len >> 24)};
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

struct Got {
  std::uint32_t id, error;
  Bytes body;
  bool operator==(const Got&) const = default;
};

struct Harness {
  PackageFactoryEx factory;
  PacketCutter cutter{factory};
  std::vector<Got> got;
  int cuts = 0;

  // Feeds bytes the way a socket would, cutting after every receive.
  void feed(const Bytes& stream, std::size_t chunk) {
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
      const auto n = static_cast<int>(std::min(chunk, stream.size() - at));
      // Append must take the whole piece, so a chunk may not exceed the space the previous cut
      // left free.
      ASSERT_EQ(cutter.Append(stream.data() + at, n), n);
      cut();
    }
  }
  void cut() {
    ++cuts;
    cutter.Cut(0, [this](const std::shared_ptr<Package>& p) {
      got.push_back({p->MessageID(), p->ErrorID(), *p->Data()});
    });
  }
};

}  // namespace

TEST(PacketCutter, ReassemblesAStreamWhateverTheReceiveSizes) {
  const Bytes text(4000, 'z');
  Bytes zipped;
  ASSERT_TRUE(Core::Util::Data::CompressGZib(text, zipped));
  const std::vector<Got> expect = {
      {10, 0, {1, 2, 3}}, {11, 3, {}}, {12, 0, text}, {13, 32767, Bytes(700, 9)}};
  Bytes stream;
  for (const auto& part : {Wire(10, {1, 2, 3}), Wire(11, {}, 0, 3), Wire(12, zipped, 1),
                           Wire(13, Bytes(700, 9), 0, 32767)}) {
    stream.insert(stream.end(), part.begin(), part.end());
  }
  // Sizes 1, 3 and 7 split the 8-byte header across receives, 8 ends the first receive right after
  // a header, 9 brings one body byte along, and the full size delivers all four packets at once.
  for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{8},
                            std::size_t{9}, std::size_t{100}, stream.size()}) {
    SCOPED_TRACE(chunk);
    Harness h;
    h.feed(stream, chunk);
    EXPECT_EQ(h.got, expect);
    EXPECT_EQ(h.cutter.Buffered(), 0);
    EXPECT_EQ(h.cutter.ReceiveSeqId(), 4u);
  }
}

TEST(PacketCutter, SeveralPacketsInOneReceiveAndTheRestMovedToTheFront) {
  Harness h;
  Bytes buf = Wire(1, {0xA});
  for (const auto& part : {Wire(2, {0xB, 0xB}), Wire(3, Bytes(20, 0xC))}) {
    buf.insert(buf.end(), part.begin(), part.end());
  }
  // Only 5 of these 11 bytes go in at first. That is less than a header, so the length is still
  // unknown and the cutter has to keep them.
  const Bytes next = Wire(4, {7, 7, 7});
  buf.insert(buf.end(), next.begin(), next.begin() + 5);
  h.feed(buf, buf.size());
  ASSERT_EQ(h.cuts, 1);
  ASSERT_EQ(h.got.size(), 3u);
  EXPECT_EQ(h.got[0].id, 1u);
  EXPECT_EQ(h.got[2].body, Bytes(20, 0xC));
  ASSERT_EQ(h.cutter.Buffered(), 5);
  EXPECT_EQ(Bytes(h.cutter.Bytes(), h.cutter.Bytes() + 5), Bytes(next.begin(), next.begin() + 5));

  h.feed(Bytes(next.begin() + 5, next.end()), 100);
  ASSERT_EQ(h.got.size(), 4u);
  EXPECT_EQ(h.got[3], (Got{4, 0, {7, 7, 7}}));
}

TEST(PacketCutter, LargestPacketFitsTheBufferExactly) {
  Harness h;
  const Bytes body(PacketCutter::kBufferSize - 8, 0x5A);
  const Bytes wire = Wire(77, body);
  ASSERT_EQ(wire.size(), static_cast<std::size_t>(PacketCutter::kBufferSize));
  h.feed(wire, 16000);
  ASSERT_EQ(h.got.size(), 1u);
  EXPECT_EQ(h.got[0].body, body);
  EXPECT_EQ(h.cutter.FreeSpace(), PacketCutter::kBufferSize);
}

TEST(PacketCutter, RejectsHeadersThatCanNeverComplete) {
  struct Case {
    const char* name;
    Bytes header;
  };
  // The last four bytes are the length: 0x14021 is 81953, 0x7FFFFFFF overflows a signed int once
  // the 8 header bytes are added, and 0xFFFFFFFF is -1 when read as signed. No body follows, so
  // the header alone must cause the throw.
  const Case cases[] = {
      // one byte too big for the receive buffer
      {"oversize", {0, 0, 1, 0, 0x21, 0x40, 0x01, 0x00}},
      {"huge", {0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"negative", {0, 0, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    // A good packet ahead of the bad header is still delivered.
    Bytes stream = Wire(5, {1});
    stream.insert(stream.end(), c.header.begin(), c.header.end());
    EXPECT_THROW(h.feed(stream, stream.size()), std::exception);
    ASSERT_EQ(h.got.size(), 1u);
    EXPECT_EQ(h.got[0].id, 5u);
  }
}

TEST(PacketCutter, SinkAndCodecFailuresReachTheCaller) {
  Harness h;
  // Flag 1 marks the body as compressed. It starts like gzip but does not inflate, so the
  // exception comes from decoding, before the sink gets a packet.
  const Bytes corrupt = Wire(9, {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3, 0xDE, 0xAD}, 1);
  EXPECT_THROW(h.feed(corrupt, corrupt.size()), std::runtime_error);

  PackageFactoryEx f;
  PacketCutter cutter(f);
  const Bytes ok = Wire(9, {1});
  cutter.Append(ok.data(), static_cast<int>(ok.size()));
  EXPECT_THROW(
      cutter.Cut(
          0, [](const std::shared_ptr<Package>&) { throw std::runtime_error("handler failed"); }),
      std::runtime_error);
}

TEST(PacketCutter, ResetEmptiesAndZeroesTheBuffer) {
  Harness h;
  const Bytes partial = {1, 2, 3, 4, 5};
  h.feed(partial, 5);
  EXPECT_EQ(h.cutter.Buffered(), 5);
  h.cutter.Reset();
  EXPECT_EQ(h.cutter.Buffered(), 0);
  EXPECT_EQ(h.cutter.Bytes()[0], 0);
  EXPECT_EQ(h.cutter.Bytes()[4], 0);
}

TEST(PacketCutter, StopsWhenTheQueueHasNoRoomAndKeepsTheRestForLater) {
  Harness h;
  Bytes stream;
  for (std::uint32_t id = 1; id <= 4; ++id) {
    const auto part = Wire(id, Bytes(id, 5));
    stream.insert(stream.end(), part.begin(), part.end());
  }
  // The whole buffer full of packets nobody may take yet: that is not a receive error.
  Bytes fill = stream;
  // Packets 1 to 4 take 9 + 10 + 11 + 12 = 42 bytes. Packets without a body, 8 bytes each, fill
  // the rest until less than a header remains, which is padded with zeros.
  while (fill.size() + 8 <= static_cast<std::size_t>(PacketCutter::kBufferSize)) {
    const auto more = Wire(9, {});
    fill.insert(fill.end(), more.begin(), more.end());
  }
  fill.resize(PacketCutter::kBufferSize, 0);
  ASSERT_EQ(h.cutter.Append(fill.data(), static_cast<int>(fill.size())), PacketCutter::kBufferSize);

  int room = 2;
  auto sink = [&h](const std::shared_ptr<Package>& p) {
    h.got.push_back({p->MessageID(), p->ErrorID(), *p->Data()});
  };
  // The predicate says yes at room 2 and 1 and no at 0, so two packets pass and room ends at -1.
  // That is why it is set again before the second cut, which resumes at packet 3.
  EXPECT_TRUE(h.cutter.Cut(0, sink, [&room] { return room-- > 0; }));
  EXPECT_EQ(h.got, (std::vector<Got>{{1, 0, Bytes(1, 5)}, {2, 0, Bytes(2, 5)}}));
  EXPECT_EQ(h.cutter.Buffered(), PacketCutter::kBufferSize - 9 - 10);
  EXPECT_EQ(h.cutter.ReceiveSeqId(), 2u);

  room = 2;
  EXPECT_TRUE(h.cutter.Cut(0, sink, [&room] { return room-- > 0; }));
  ASSERT_EQ(h.got.size(), 4u);
  EXPECT_EQ(h.got[3], (Got{4, 0, Bytes(4, 5)}));
}
