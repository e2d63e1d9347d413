/*
 * Checks the byte layout, return values and error logs of StreamHandle's reads and writes. Tests
 * keep their own pointer to the stream under the handle, which lets them inspect its buffer or
 * move its position between calls. Typed values go straight to the stream, while WriteLine goes
 * through a buffered text writer that has to be flushed or closed before its bytes appear. Reads
 * past the end leave the value alone and answer 0; refused calls also log one error each.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "resource/FileStream.h"
#include "resource/StreamHandle.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using Core::Resource::FileStream;
using Core::Resource::MemoryStream;
using Core::Resource::Stream;
using Core::Resource::StreamHandle;
using engine::LogLevel;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Returned as a shared pointer so that the test and the handle work on the same buffer and
// position.
std::shared_ptr<MemoryStream> memory(Bytes bytes = {}) {
  return std::make_shared<MemoryStream>(std::move(bytes));
}

// Records the size of every read request made of it.
class RecordingStream final : public Stream {
 public:
  explicit RecordingStream(Bytes bytes) : inner_(std::move(bytes)) {}
  bool canRead() const override { return inner_.canRead(); }
  bool canWrite() const override { return inner_.canWrite(); }
  std::int64_t position() const override { return inner_.position(); }
  std::int64_t length() const override { return inner_.length(); }
  void setPosition(std::int64_t offset) override { inner_.setPosition(offset); }
  std::size_t read(std::span<std::uint8_t> buffer) override {
    // Notes the size asked for, not the amount delivered, so a request at the end of the stream is
    // recorded too.
    requests.push_back(buffer.size());
    return inner_.read(buffer);
  }
  void write(std::span<const std::uint8_t> bytes) override { inner_.write(bytes); }
  // Counted and not passed on, as the test needs just the number of calls.
  void flush() override { ++flushes; }
  void close() override { inner_.close(); }

  std::vector<std::size_t> requests;
  int flushes = 0;

 private:
  MemoryStream inner_;
};

TEST(StreamHandleTest, ValuesAreWrittenLittleEndianWithoutPadding) {
  auto stream = memory();
  StreamHandle handle(stream);
  handle.Write(true);
  handle.Write(258);
  handle.Write(1.0f);
  // One byte for true, then 258 = 0x0102 as 02 01 00 00, then 1.0f = 0x3F800000 as 00 00 80 3F:
  // nine bytes with no gaps.
  EXPECT_EQ(stream->buffer(), (Bytes{0x01, 0x02, 0x01, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F}));

  handle.Write(false);
  handle.Write(-2);
  const std::uint8_t raw[] = {0xDE, 0xAD};
  handle.Write(raw, 2);
  // A length of zero must add nothing, not even a terminator.
  handle.Write(raw, 0);
  // Skips the nine bytes checked above. -2 is stored in two's complement as FE FF FF FF.
  EXPECT_EQ(Bytes(stream->buffer().begin() + 9, stream->buffer().end()),
            (Bytes{0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xDE, 0xAD}));
}

TEST(StreamHandleTest, TypedReadsDecodeLittleEndian) {
  // Laid out for the reads below with sizes 1, 1, 2, 4, 4, 4 and 1, 17 bytes in all. A read that
  // took the wrong number of bytes would shift all later values.
  auto stream = memory({0x07, 0xFE, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF,
                        0x00, 0x00, 0xC0, 0xBF, 0x00});
  StreamHandle handle(stream);
  bool flag = false;
  std::uint8_t byte = 0;
  std::int16_t small = 0;
  std::int32_t word = 0;
  std::uint32_t unsignedWord = 0;
  float real = 0;
  bool zero = true;
  EXPECT_EQ(handle.Read(flag), 1);
  EXPECT_TRUE(flag);  // any non-zero byte
  EXPECT_EQ(handle.Read(byte), 1);
  EXPECT_EQ(byte, 0xFE);
  EXPECT_EQ(handle.Read(small), 2);
  EXPECT_EQ(small, -2);
  EXPECT_EQ(handle.Read(word), 4);
  EXPECT_EQ(word, 0x12345678);
  EXPECT_EQ(handle.Read(unsignedWord), 4);
  EXPECT_EQ(unsignedWord, 0xFFFFFFFFu);
  EXPECT_EQ(handle.Read(real), 4);
  EXPECT_EQ(real, -1.5f);
  EXPECT_EQ(handle.Read(zero), 1);
  EXPECT_FALSE(zero);
}

TEST(StreamHandleTest, ShortReadsFillHighBytesWithZeroAndEndLeavesTheValue) {
  auto stream = memory({0x34, 0x12});
  StreamHandle handle(stream);
  // Starts with all bits set, so bytes the short read failed to clear would show: 0xFFFF1234
  // instead of 0x1234.
  std::int32_t word = -1;
  EXPECT_EQ(handle.Read(word), 2);
  EXPECT_EQ(word, 0x1234);

  word = 77;
  EXPECT_EQ(handle.Read(word), 0);
  EXPECT_EQ(word, 77);

  // Leaves just the byte 0x12, which becomes the lowest byte of the float. The bits are compared
  // because the resulting value is far too small to write usefully as a decimal.
  stream->setPosition(1);
  float real = 5.0f;
  EXPECT_EQ(handle.Read(real), 1);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(real), 0x12u);

  // A block read differs from a typed one: bytes beyond the two delivered keep their 0xAA and are
  // not zeroed.
  Bytes block(4, 0xAA);
  stream->setPosition(0);
  EXPECT_EQ(handle.Read(std::span<std::uint8_t>(block)), 2);
  EXPECT_EQ(block, (Bytes{0x34, 0x12, 0xAA, 0xAA}));
}

TEST(StreamHandleTest, TextsEndWithOneNewlineByte) {
  auto stream = memory();
  StreamHandle handle(stream);
  handle.Write("ok");
  EXPECT_EQ(stream->buffer(), (Bytes{'o', 'k', 0x0A}));

  stream->setPosition(0);
  std::string text;
  EXPECT_EQ(handle.Read(text), 2);
  EXPECT_EQ(text, "ok");
  // The newline is consumed but not counted, so the answer is 2 while the position moves by 3.
  EXPECT_EQ(handle.position(), 3);
}

TEST(StreamHandleTest, TextReadingAtEdges) {
  // An empty line and the end of the stream both answer 0; the text and the position tell them
  // apart. In the case above 0x7F, the bytes C3 and A9 become U+00C3 and U+00E9's neighbour
  // U+00A9, each two bytes in UTF-8, while the answer stays at 2.
  struct Case {
    std::string name;
    Bytes bytes;
    int answer;
    std::string text;  // "<unset>" when the value must stay as it was
    std::int64_t position;
  } cases[] = {
      {"text at the end without newline", bytesOf("xyz"), 3, "xyz", 3},
      {"empty line consumes its byte", bytesOf("\nq"), 0, "", 1},
      {"end of stream", {}, 0, "<unset>", 0},
      {"bytes above 0x7F become one character each", {0xC3, 0xA9, 0x0A}, 2, "\xC3\x83\xC2\xA9", 3},
      {"stops at the first newline", bytesOf("a\nb\n"), 1, "a", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto stream = memory(c.bytes);
    StreamHandle handle(stream);
    std::string text = "<unset>";
    EXPECT_EQ(handle.Read(text), c.answer);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(stream->position(), c.position);
  }
}

TEST(StreamHandleTest, ReadsOnAnUnreadableStreamLogTheReadError) {
  lhtest::TempDir tmp;
  auto stream = std::make_shared<FileStream>(tmp.root() + "w.bin", FileStream::Mode::Write);
  StreamHandle handle(stream);
  // A stream opened for writing gets no reader at all, which is why the reads below must cope
  // without one.
  EXPECT_EQ(handle.streamReader(), nullptr);
  EXPECT_NE(handle.streamWriter(), nullptr);

  lhtest::LogCapture log;
  EXPECT_EQ(handle.ReadLine(), std::nullopt);
  std::int32_t word = 5;
  EXPECT_EQ(handle.Read(word), 0);
  EXPECT_EQ(word, 5);
  std::string text = "same";
  EXPECT_EQ(handle.Read(text), 0);
  EXPECT_EQ(text, "same");
  Bytes block(2);
  EXPECT_EQ(handle.Read(std::span<std::uint8_t>(block)), 0);
  // One message for each of the four refused reads: the line, the integer, the text and the block.
  const std::vector<std::string> expected(4, "[StreamHandle Read] error: stream can not be read");
  EXPECT_EQ(log.texts(LogLevel::Error), expected);
}

TEST(StreamHandleTest, WritesOnAnUnwritableStreamLogTheWriteError) {
  // The false makes the memory stream read-only, so the handle has no writer.
  auto stream = std::make_shared<MemoryStream>(Bytes{1, 2}, false);
  StreamHandle handle(stream);
  EXPECT_EQ(handle.streamWriter(), nullptr);
  lhtest::LogCapture log;
  handle.Write(true);
  handle.Write(7);
  handle.Write(1.0f);
  handle.Write("x");
  handle.Write("ab", 2);
  handle.WriteLine("line");
  // The original two bytes are unchanged, so no refused write got through in part.
  EXPECT_EQ(stream->buffer(), (Bytes{1, 2}));
  const std::vector<std::string> expected(6, "[StreamHandle Read] error: stream can not be write");
  EXPECT_EQ(log.texts(LogLevel::Error), expected);
}

TEST(StreamHandleTest, ClosingMakesTheHandleRefuseBoth) {
  auto stream = memory({1, 2, 3});
  StreamHandle handle(stream);
  handle.Close();
  lhtest::LogCapture log;
  std::uint8_t byte = 9;
  EXPECT_EQ(handle.Read(byte), 0);
  EXPECT_EQ(byte, 9);
  EXPECT_EQ(handle.ReadLine(), std::nullopt);  // the reader exists, the stream is closed
  handle.Write(1);
  // One error each for the byte read, the line read and the write.
  EXPECT_EQ(log.texts(LogLevel::Error).size(), 3u);
}

TEST(StreamHandleTest, LinesGoThroughTheBufferedTextWriter) {
  auto stream = memory();
  StreamHandle handle(stream);
  handle.WriteLine("hello");
  handle.WriteLine("世界");
  handle.Flush();  // the stream only, not the text writer
  EXPECT_EQ(stream->length(), 0);
  // The writer's own flush is what moves both lines into the stream.
  handle.streamWriter()->flush();
  EXPECT_EQ(stream->buffer(), bytesOf("hello\n世界\n"));
}

TEST(StreamHandleTest, CloseHandsPendingLinesToTheFile) {
  lhtest::TempDir tmp;
  const std::string path = tmp.root() + "lines.txt";
  {
    StreamHandle handle(std::make_shared<FileStream>(path, FileStream::Mode::Write));
    handle.WriteLine("kept");
    handle.Close();
  }
  // Binary mode keeps line ends as stored, so the comparison sees the exact bytes.
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
}

TEST(StreamHandleTest, ReadLineSplitsOnEveryLineEnd) {
  // The byte order mark must not become part of the first line. CR LF, LF and a lone CR each count
  // as one line end, and "d" is a line without one. The literal is split because "\xBF" followed
  // by "a" would be read as one longer hex escape.
  auto stream =
      memory(bytesOf("\xEF\xBB\xBF"
                     "a\r\nb\n\nc\rd"));
  StreamHandle handle(stream);
  std::vector<std::string> lines;
  while (auto line = handle.ReadLine()) lines.push_back(*line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "c", "d"}));
  EXPECT_EQ(handle.ReadLine(), std::nullopt);
}

TEST(StreamHandleTest, ReadLineHandlesLinesLongerThanItsBuffer) {
  const std::string longLine(5000, 'z');
  auto stream = memory(bytesOf(longLine + "\r\n" + "tail"));
  StreamHandle handle(stream);
  EXPECT_EQ(handle.ReadLine(), longLine);
  // Reading "tail" next, and not an empty line, shows that the CR LF after the long line was taken
  // as a single end.
  EXPECT_EQ(handle.ReadLine(), "tail");
}

TEST(StreamHandleTest, CopyStreamMovesEverythingIn512ByteBlocks) {
  Bytes bytes(1300);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  RecordingStream input(bytes);
  RecordingStream output({});
  StreamHandle::CopyStream(input, output);
  // 1300 bytes arrive as 512, 512 and 276. The short block does not end the copy; a fourth
  // request, which delivers nothing, does.
  EXPECT_EQ(input.requests, (std::vector<std::size_t>{512, 512, 512, 512}));
  EXPECT_EQ(output.flushes, 1);
  output.setPosition(0);
  // Larger than the expected 1300, so surplus bytes in the output would show up in the count.
  Bytes copied(2000);
  EXPECT_EQ(output.read(copied), 1300u);
  copied.resize(1300);
  EXPECT_EQ(copied, bytes);
}

TEST(StreamHandleTest, UnCompressStreamGivesAFreshEmptyStream) {
  auto a = StreamHandle::UnCompressStream();
  auto b = StreamHandle::UnCompressStream();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->length(), 0);
  EXPECT_EQ(a->position(), 0);
  EXPECT_TRUE(a->canRead());
  EXPECT_TRUE(a->canWrite());
}

TEST(StreamHandleTest, CallerKeepsUsingTheSharedStream) {
  auto stream = memory();
  StreamHandle handle(stream);
  handle.Write(1);
  EXPECT_EQ(handle.stream(), stream);
  EXPECT_EQ(handle.position(), 4);
  EXPECT_EQ(handle.length(), 4);
  // Moving the shared stream moves the handle as well, as the handle keeps no position of its own
  // for typed reads.
  stream->setPosition(0);
  std::int32_t word = 0;
  EXPECT_EQ(handle.Read(word), 4);
  EXPECT_EQ(word, 1);
}

}  // namespace
