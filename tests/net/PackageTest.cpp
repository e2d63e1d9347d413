/*
 * Pins the packet format byte for byte: an 8-byte header that packs error id and compression flag
 * into its first two bytes, a plain 12-byte header of three 32-bit fields, and bodies that are
 * gzipped on encode and inflated on decode. Outgoing packets run from a factory through the
 * setters and encode to GetBytes; incoming ones are cut out of a buffer by a factory and then
 * decoded. In both directions the header's length has to follow the body. The cap on inflated size
 * is static state of PackageEx, so the test that changes it puts it back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "net/Package.h"
#include "net/PackageEx.h"
#include "net/PackageFactory.h"
#include "net/PackageFactoryEx.h"
#include "net/PackageHeaderEx.h"
#include "util/Data.h"

using Core::Net::Package;
using Core::Net::PackageEx;
using Core::Net::PackageFactory;
using Core::Net::PackageFactoryEx;
using Core::Net::PackageHeader;
using Core::Net::PackageHeaderEx;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Repeatable filler: the same n gives the same bytes. The multiplication wraps modulo 2^32, and
// each byte is taken from bits 16 to 23 because the low bits of such a generator repeat after a
// few steps.
Bytes Pattern(std::size_t n) {
  Bytes b(n);
  std::uint32_t x = 12345;
  for (auto& v : b) {
    x = x * 1103515245u + 12345u;
    v = static_cast<std::uint8_t>(x >> 16);
  }
  return b;
}

std::shared_ptr<Package> Outgoing(std::uint32_t id, Bytes body) {
  auto p = PackageFactoryEx().CreatePackage();
  p->SetMessageID(id);
  p->SetErrorID(0);
  p->SetData(std::move(body));
  return p;
}

}  // namespace

TEST(PackageHeaderEx, SerialisesTheWireWord) {
  struct Case {
    std::uint32_t id, error, flag;
    std::int32_t length;
    Bytes wire;
  };
  // Third row worked through: 0x1234 * 2 + 1 = 0x2469 is stored low byte first as 69 24, id 0x0102
  // as 02 01, and 70000 = 0x11170 as 70 11 01 00. The last row fills each field to its limit:
  // 0x7FFF is the largest error id that still fits beside the flag in 16 bits.
  const Case cases[] = {
      {0x1234, 0, 0, 3, {0x00, 0x00, 0x34, 0x12, 0x03, 0x00, 0x00, 0x00}},
      {7, 2, 1, 0, {0x05, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00}},
      // error id spills into byte 1: byte0 = (err*2+flag) mod 256, byte1 = err >> 7
      {0x0102, 0x1234, 1, 70000, {0x69, 0x24, 0x02, 0x01, 0x70, 0x11, 0x01, 0x00}},
      {0xFFFF, 0x7FFF, 1, 0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    PackageHeaderEx h;
    h.SetMessageId(c.id);
    h.SetErrorId(c.error);
    h.SetCompressType(static_cast<std::uint8_t>(c.flag));
    h.SetLength(c.length);
    // Ten bytes for an 8-byte header at offset 1 leave one guard byte on either side, which shows
    // a write outside the header's range.
    Bytes out(10, 0xAA);
    ASSERT_TRUE(h.Serial(out, 1));
    EXPECT_EQ(out[0], 0xAA);
    EXPECT_EQ(Bytes(out.begin() + 1, out.begin() + 9), c.wire);
    EXPECT_EQ(out[9], 0xAA);

    PackageHeaderEx back;
    back.SetSeqNum(42);
    back.SetSourceLength(99);
    ASSERT_TRUE(back.Unserial(c.wire, 0));
    EXPECT_EQ(back.MessageId(), c.id);
    EXPECT_EQ(back.ErrorId(), c.error);
    EXPECT_EQ(back.GetCompressType(), c.flag);
    EXPECT_EQ(back.Length(), c.length);
    // In-memory fields are not on the wire and survive a parse.
    EXPECT_EQ(back.GetSeqNum(), 42u);
    EXPECT_EQ(back.GetSourceLength(), 99u);
  }
}

TEST(PackageHeader, RefusesArraysThatCannotHoldAHeader) {
  struct Case {
    std::size_t size;
    int offset;
    bool ok;
  };
  // A header fits when the offset is not negative and offset + 8 does not pass the end: 9@1 ends
  // exactly at 9, while 9@2 would need 10 bytes.
  const Case cases[] = {{8, 0, true}, {7, 0, false}, {9, 1, true}, {9, 2, false}, {8, -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << "@" << c.offset);
    PackageHeaderEx h;
    h.SetMessageId(9);
    Bytes buf(c.size, 0xEE);
    EXPECT_EQ(h.Serial(buf, c.offset), c.ok);
    // A refused write must leave no partial header behind; likewise a refused parse below keeps
    // the id set before it.
    if (!c.ok) {
      EXPECT_EQ(buf, Bytes(c.size, 0xEE));
    }
    PackageHeaderEx r;
    r.SetMessageId(5);
    EXPECT_EQ(r.Unserial(buf, c.offset), c.ok);
    if (!c.ok) {
      EXPECT_EQ(r.MessageId(), 5u);
    }
  }
  PackageHeader plain;
  Bytes eleven(11);
  EXPECT_FALSE(plain.Serial(eleven, 0));
  Bytes twelve(12);
  EXPECT_TRUE(plain.Serial(twelve, 0));
}

TEST(PackageHeader, PlainFormStoresOnlyIdsAndLength) {
  PackageHeader h;
  EXPECT_EQ(h.Size(), 12);
  // These setters report success although the plain header drops the value, so their result does
  // not tell whether anything was stored.
  EXPECT_TRUE(h.SetSeqNum(5));
  EXPECT_TRUE(h.SetCompressType(1));
  EXPECT_TRUE(h.SetSourceLength(9));
  EXPECT_EQ(h.GetSeqNum(), 0u);
  EXPECT_EQ(h.GetCompressType(), 0u);
  EXPECT_EQ(h.GetSourceLength(), 0u);
  h.SetMessageId(0x01020304);
  h.SetErrorId(0x0A0B0C0D);
  // A negative length is written as it is, in two's complement: -2 becomes FE FF FF FF.
  h.SetLength(-2);
  Bytes out(12);
  ASSERT_TRUE(h.Serial(out, 0));
  EXPECT_EQ(out, (Bytes{4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(Package, PropertiesKeepHeaderLengthInStepWithBody) {
  Package p;
  EXPECT_EQ(p.MessageID(), 0u);
  EXPECT_EQ(p.AllSize(), 0);
  EXPECT_FALSE(p.GetBytes());

  p.SetData(Bytes{1, 2, 3});
  p.SetMessageID(0x1234);  // attaches a plain header sized to the body
  ASSERT_NE(p.Header(), nullptr);
  EXPECT_EQ(p.Header()->Size(), 12);
  EXPECT_EQ(p.Header()->Length(), 3);
  EXPECT_EQ(p.AllSize(), 15);
  EXPECT_EQ(*p.GetBytes(), (Bytes{0x34, 0x12, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3}));

  p.SetData(Bytes(5));
  EXPECT_EQ(p.Header()->Length(), 5);
  // The new header arrives claiming 77 bytes; attaching it overwrites that with the body's 5,
  // which gives 8 + 5 = 13 in all.
  auto h = std::make_unique<PackageHeaderEx>();
  h->SetLength(77);
  p.SetHeader(std::move(h));
  EXPECT_EQ(p.Header()->Length(), 5);
  EXPECT_EQ(p.AllSize(), 13);
  EXPECT_TRUE(p.encode());
  EXPECT_TRUE(p.decode());
}

TEST(PackageEx, EmptyPacketIsItsHeaderOnly) {
  auto p = PackageFactoryEx().CreatePackage();
  p->SetMessageID(3);
  ASSERT_TRUE(p->encode());
  EXPECT_EQ(p->AllSize(), 8);
  EXPECT_EQ(*p->GetBytes(), (Bytes{0, 0, 3, 0, 0, 0, 0, 0}));
}

TEST(PackageEx, CompressesBodiesAboveOneHundredBytesOnce) {
  // 100 and 101 sit on either side of the threshold: a body of exactly 100 bytes still goes out
  // raw.
  for (std::size_t n : {std::size_t{100}, std::size_t{101}, std::size_t{5000}}) {
    SCOPED_TRACE(n);
    const Bytes body = Pattern(n);
    auto p = Outgoing(40, body);
    ASSERT_TRUE(p->encode());
    const auto wire = *p->GetBytes();
    if (n <= 100) {
      EXPECT_EQ(wire[0] & 1, 0);
      EXPECT_EQ(*p->Data(), body);
      EXPECT_EQ(p->Header()->GetSourceLength(), 0u);
    } else {
      EXPECT_EQ(wire[0] & 1, 1);
      ASSERT_GE(p->Data()->size(), 2u);
      // 1F 8B is the gzip signature, so the body itself has been replaced by the compressed form
      // and Length now counts compressed bytes, while the source length keeps n.
      EXPECT_EQ((*p->Data())[0], 0x1F);
      EXPECT_EQ((*p->Data())[1], 0x8B);
      EXPECT_EQ(p->Header()->Length(), static_cast<int>(p->Data()->size()));
      EXPECT_EQ(p->Header()->GetSourceLength(), n);
      Bytes back;
      ASSERT_TRUE(Core::Util::Data::DecompressGZib(*p->Data(), back));
      EXPECT_EQ(back, body);
    }
    // Encoding again must change nothing; compressing twice would leave the receiver with gzip
    // data after its single decode.
    const Bytes once = *p->GetBytes();
    EXPECT_TRUE(p->encode());
    EXPECT_EQ(*p->GetBytes(), once);
  }
}

TEST(PackageEx, DecodeInflatesGzipBodiesOnlyWhenFlagged) {
  const Bytes text = Pattern(3000);
  Bytes zipped;
  ASSERT_TRUE(Core::Util::Data::CompressGZib(text, zipped));
  struct Case {
    const char* name;
    std::uint8_t flag;
    Bytes body;
    Bytes expect;
  };
  // Inflating takes both the flag and a gzip body. With either one missing the body passes through
  // unchanged, and decode still succeeds.
  const Case cases[] = {
      {"gzip flagged", 1, zipped, text},
      {"gzip unflagged", 0, zipped, zipped},
      {"flagged but not gzip", 1, Bytes{1, 2, 3, 4}, Bytes{1, 2, 3, 4}},
      {"flagged and empty", 1, Bytes{}, Bytes{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PackageEx p;
    p.Header()->SetCompressType(c.flag);
    p.SetData(c.body);
    ASSERT_TRUE(p.decode());
    EXPECT_EQ(*p.Data(), c.expect);
    EXPECT_EQ(p.Header()->Length(), static_cast<int>(c.expect.size()));
    // The flag stays set after inflating, so it does not tell whether the body is still
    // compressed.
    EXPECT_EQ(p.Header()->GetCompressType(), c.flag);
    EXPECT_FALSE(p.decode());  // a second decode is a failure
    EXPECT_EQ(*p.Data(), c.expect);
  }
}

TEST(PackageEx, CorruptOrOversizedGzipBodyFailsDecode) {
  PackageEx corrupt;
  corrupt.Header()->SetCompressType(1);
  // A complete ten-byte gzip header followed by two bytes that are no valid deflate data: the
  // signature gets it as far as the inflater, which then fails, and decode throws instead of
  // passing the body through.
  corrupt.SetData(Bytes{0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3, 0xDE, 0xAD});
  EXPECT_THROW(corrupt.decode(), std::runtime_error);

  Bytes zeros(300000, 0), zipped;
  ASSERT_TRUE(Core::Util::Data::CompressGZib(zeros, zipped));
  const std::size_t saved = PackageEx::MaxInflatedSize();
  EXPECT_EQ(saved, 16u * 1024u * 1024u);
  // The limit is inclusive and applies to the inflated size, not to the much smaller zipped one:
  // 300000 zeros fail at 299999 and pass at 300000.
  PackageEx::SetMaxInflatedSize(299999);
  PackageEx big;
  big.Header()->SetCompressType(1);
  big.SetData(zipped);
  EXPECT_THROW(big.decode(), std::runtime_error);
  PackageEx::SetMaxInflatedSize(300000);
  PackageEx fits;
  fits.Header()->SetCompressType(1);
  fits.SetData(zipped);
  EXPECT_TRUE(fits.decode());
  EXPECT_EQ(fits.Data()->size(), 300000u);
  PackageEx::SetMaxInflatedSize(saved);
}

TEST(PackageFactoryEx, CutsOnlyCompletePackets) {
  // header: id 7, 10-byte body, then body 0..9, then 7 bytes of a next packet
  Bytes buf = {0, 0, 7, 0, 10, 0, 0, 0};
  for (std::uint8_t i = 0; i < 17; ++i) buf.push_back(i);
  struct Case {
    int offset, length, allSize;
  };
  // The packet takes 8 + 10 = 18 bytes, so 17 is one short and 25 still yields only the first 18,
  // leaving the 7 bytes that follow for a later call. A length of 26 claims more than the 25 bytes
  // in the buffer and yields null.
  const Case cases[] = {{0, 7, 0}, {0, 8, 0}, {0, 17, 0}, {0, 18, 18}, {0, 25, 18}, {0, 26, 0}};
  const PackageFactoryEx f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    auto p = f.CreatePackage(buf, c.offset, c.length);
    if (c.allSize == 0) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->AllSize(), c.allSize);
    EXPECT_EQ(p->MessageID(), 7u);
    EXPECT_EQ(*p->Data(), (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_NE(dynamic_cast<PackageEx*>(p.get()), nullptr);
  }
  // at an offset into the buffer
  Bytes shifted(3, 0xCC);
  shifted.insert(shifted.end(), buf.begin(), buf.begin() + 18);
  // The length counts from the offset, not from the start of the buffer: 3 + 18 is exactly its 21
  // bytes.
  auto p = f.CreatePackage(shifted, 3, 18);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Data()->back(), 9);
  EXPECT_EQ(f.CreatePackage(shifted, -1, 4), nullptr);
}

TEST(PackageFactoryEx, NegativeBodyLengthIsAnError) {
  const Bytes buf = {0, 0, 7, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2};
  // The length field reads as -1. Null already stands for a packet that is not complete yet, so a
  // length that more bytes can never satisfy is reported by a throw.
  EXPECT_THROW(PackageFactoryEx().CreatePackage(buf, 0, 10), std::length_error);
}

TEST(PackageFactory, PlainFactoryCutsTwelveByteHeaders) {
  const PackageFactory f;
  EXPECT_EQ(f.HeaderSize(), 12);
  // Id 9, error 4 and length 2 take four bytes each, so 11 bytes are one short of a header and 12
  // + 2 = 14 complete the packet.
  const Bytes buf = {9, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 0xAB, 0xCD};
  EXPECT_EQ(f.CreatePackage(buf, 0, 11), nullptr);
  auto p = f.CreatePackage(buf, 0, 14);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->MessageID(), 9u);
  EXPECT_EQ(p->ErrorID(), 4u);
  EXPECT_EQ(p->AllSize(), 14);
  EXPECT_EQ(dynamic_cast<PackageEx*>(p.get()), nullptr);
}
