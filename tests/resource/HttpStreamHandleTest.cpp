/*
 * Feeds hand-built byte sequences to HttpStreamHandle and checks what its text, record and list
 * reads return, change and log. Builder writes the fields in little-endian order, handleOver wraps
 * the bytes in a memory stream, and same compares a decoded record with the constant it was built
 * from. Many cases end early or carry impossible lengths and counts, and there the records read
 * before the damage must be kept. FailingStream adds a stream that throws part way through instead
 * of just running out.
 */
#include <gtest/gtest.h>

#include <system_error>

#include "resource/HttpStreamHandle.h"
#include "tests/support/LogCapture.h"

using Core::Resource::MemoryStream;
using XHttp::HttpStreamHandle;
using XHttp::VersionData;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Builds stream contents field by field.
struct Builder {
  Bytes bytes;
  Builder& i32(std::int32_t v) {
    // Lowest byte first, so 42 is stored as 2A 00 00 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }
  Builder& i16(std::int16_t v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
  }
  Builder& raw(std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  // The prefix counts bytes, not characters: "中" is three bytes in UTF-8, so it gets the length 3
  // and takes five bytes in all.
  Builder& text(std::string_view t) { return i16(static_cast<std::int16_t>(t.size())).raw(t); }
  // The order of these calls is the record layout the reader has to follow. A record takes 22
  // bytes plus its path, so kFirst with its 11-byte path takes 33.
  Builder& record(const VersionData& d) {
    return i32(d.crc).i32(d.devid).text(d.path).i32(d.fileSize).i32(d.opType).i32(d.opId);
  }
};

HttpStreamHandle handleOver(Bytes bytes) {
  return HttpStreamHandle(std::make_shared<MemoryStream>(std::move(bytes)));
}

// Compares field by field so that a value decoded into the wrong field is noticed.
bool same(const VersionData& a, const VersionData& b) {
  return a.crc == b.crc && a.devid == b.devid && a.path == b.path && a.fileSize == b.fileSize &&
         a.opType == b.opType && a.opId == b.opId;
}

const VersionData kFirst{-123456, 7, "lua/main.lu", 4096, 1, 10};
const VersionData kSecond{99, 0, "ab/界面.ab", 1, 2, 11};
const VersionData kThird{5, 5, "", 0, 3, 12};

TEST(HttpStreamHandleTest, TextsCarryASignedLengthPrefix) {
  // The answer counts consumed bytes with the two-byte prefix included: "abc" gives 2 + 3 = 5, and
  // a length of 5 with two bytes left gives 2 + 2 = 4. A negative length answers 0 although its
  // prefix was there, and it is the one case that logs.
  struct Case {
    std::string name;
    Bytes bytes;
    int answer;
    std::string text;  // "<unset>" when the value must stay as it was
    bool logsError;
  } cases[] = {
      {"whole text", Builder().text("abc").bytes, 5, "abc", false},
      {"UTF-8 text", Builder().text("中").bytes, 5, "中", false},
      {"empty text", Builder().text("").raw("rest").bytes, 2, "", false},
      {"body cut short", Builder().i16(5).raw("ab").bytes, 4, "ab", false},
      {"no prefix at all", {}, 0, "<unset>", false},
      {"negative length", Builder().i16(-1).raw("abc").bytes, 0, "<unset>", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lhtest::LogCapture log;
    auto handle = handleOver(c.bytes);
    // A value no case stores, so a read that leaves the text alone can be told from one that sets
    // it to empty.
    std::string text = "<unset>";
    EXPECT_EQ(handle.Read(text), c.answer);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), c.logsError ? 1u : 0u);
  }
}

TEST(HttpStreamHandleTest, InheritedReadsStillWork) {
  auto handle = handleOver(Builder().i32(42).text("x").bytes);
  std::int32_t word = 0;
  EXPECT_EQ(handle.Read(word), 4);
  EXPECT_EQ(word, 42);
  std::string text;
  EXPECT_EQ(handle.Read(text), 3);
  EXPECT_EQ(text, "x");
}

TEST(HttpStreamHandleTest, VersionRecordReadsAllSixFieldsOrNothing) {
  auto handle = handleOver(Builder().record(kFirst).bytes);
  auto data = handle.ReadVersionData();
  ASSERT_TRUE(data.has_value());
  EXPECT_TRUE(same(*data, kFirst));
  // The stream is now used up, so a further read must give nothing rather than a record of zeros.
  EXPECT_FALSE(handle.ReadVersionData().has_value());

  Bytes cut = Builder().record(kFirst).bytes;
  cut.resize(cut.size() - 4);  // opId missing
  auto shortHandle = handleOver(cut);
  EXPECT_FALSE(shortHandle.ReadVersionData().has_value());
}

TEST(HttpStreamHandleTest, VersionLists) {
  // A record whose path length is -4. The three integers after it fill the places of the size,
  // type and id, so the length is what makes it unreadable, not a lack of bytes.
  Bytes badPath = Builder().i32(1).i32(2).i16(-4).i32(0).i32(0).i32(0).bytes;
  struct Case {
    std::string name;
    Bytes bytes;
    std::vector<VersionData> expected;
  } cases[] = {
      {"all records",
       Builder().i32(3).record(kFirst).record(kSecond).record(kThird).bytes,
       {kFirst, kSecond, kThird}},
      {"stream ends after two of three",
       Builder().i32(3).record(kFirst).record(kSecond).bytes,
       {kFirst, kSecond}},
      {"last record cut in half",
       [] {
         Bytes b = Builder().i32(2).record(kFirst).record(kSecond).bytes;
         // Six bytes remove the whole opId and the upper half of opType from the last record; its
         // path is still complete.
         b.resize(b.size() - 6);
         return b;
       }(),
       {kFirst}},
      {"unreadable record counts but is dropped",
       [&] {
         Builder b;
         b.i32(2).record(kFirst);
         b.bytes.insert(b.bytes.end(), badPath.begin(), badPath.end());
         return b.bytes;
       }(),
       {kFirst}},
      {"count zero", Builder().i32(0).record(kFirst).bytes, {}},
      {"negative count", Builder().i32(-3).record(kFirst).bytes, {}},
      {"no count", {}, {}},
      {"huge count over a short stream", Builder().i32(0x7FFFFFFF).record(kThird).bytes, {kThird}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto handle = handleOver(c.bytes);
    const auto list = handle.ReadVersionList();
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(list.size(), c.expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_TRUE(same(list[i], c.expected[i])) << i;
  }
}

// Reads fail with an input/output error once `good` bytes have been delivered.
class FailingStream final : public Core::Resource::Stream {
 public:
  FailingStream(Bytes bytes, std::int64_t good) : inner_(std::move(bytes)), good_(good) {}
  bool canRead() const override { return true; }
  bool canWrite() const override { return false; }
  std::int64_t position() const override { return inner_.position(); }
  std::int64_t length() const override { return inner_.length(); }
  void setPosition(std::int64_t offset) override { inner_.setPosition(offset); }
  std::size_t read(std::span<std::uint8_t> buffer) override {
    // The check looks at where a read starts. One that begins before good_ is passed on whole,
    // even if it runs past that mark.
    if (inner_.position() >= good_) throw std::system_error(EIO, std::generic_category(), "read");
    return inner_.read(buffer);
  }
  void write(std::span<const std::uint8_t>) override {}
  void flush() override {}
  void close() override {}

 private:
  MemoryStream inner_;
  std::int64_t good_;
};

TEST(HttpStreamHandleTest, ReadErrorEndsTheListInsteadOfRunningThroughTheCount) {
  Bytes bytes = Builder().i32(1000).record(kFirst).record(kSecond).bytes;
  // The size of a count plus one record, 4 + 33 = 37 bytes, so the first read of the second record
  // throws. The count written here is irrelevant, since just the size is used.
  const auto good = static_cast<std::int64_t>(Builder().i32(0).record(kFirst).bytes.size());
  HttpStreamHandle handle(std::make_shared<FailingStream>(bytes, good));
  lhtest::LogCapture log;
  const auto list = handle.ReadVersionList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(same(list[0], kFirst));
  // The count promises 1000 records and the stream throws at every read from byte 37 on. One
  // logged error therefore shows that reading stopped at the first failure.
  EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
