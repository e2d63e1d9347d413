/*
 * Wraps a stream for reading and writing simple values and text, and turns stream exceptions into
 * log entries, so callers see a count, an empty result or nothing at all. Typed calls first check
 * that the stream allows the operation, then go through two small byte helpers. Numbers are stored
 * with the lowest byte first, and text ends with a newline byte. Line-based calls use a separate
 * reader and writer that share the same stream.
 */
#include "resource/StreamHandle.h"

#include <array>
#include <bit>
#include <type_traits>
#include <vector>

#include "engine/Log.h"

namespace Core::Resource {

// The helpers exist only for what the stream allows at this moment. With a null stream both stay
// empty.
StreamHandle::StreamHandle(std::shared_ptr<Stream> stream) : m_stream(std::move(stream)) {
  if (m_stream && m_stream->canWrite()) m_writer = std::make_unique<StreamWriter>(m_stream);
  if (m_stream && m_stream->canRead()) m_reader = std::make_unique<StreamReader>(m_stream);
}

bool StreamHandle::canRead() const {
  if (m_stream && m_stream->canRead()) return true;
  engine::Log::error(kReadError);
  return false;
}

bool StreamHandle::canWrite() const {
  if (m_stream && m_stream->canWrite()) return true;
  engine::Log::error(kWriteError);
  return false;
}

// Callers check canRead first, as m_stream is used here without a null test. A failure gives 0,
// just like the end of the data.
int StreamHandle::readBytes(std::span<std::uint8_t> bytes) {
  try {
    return static_cast<int>(m_stream->read(bytes));
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
    return 0;
  }
}

void StreamHandle::writeBytes(std::span<const std::uint8_t> bytes) {
  try {
    m_stream->write(bytes);
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
  }
}

// Returns the number of bytes that arrived; with 0 the value stays untouched.
template <typename T>
int StreamHandle::readValue(T& value) {
  if (!canRead()) return 0;
  // Zero-filled, so a short read leaves the upper bytes 0: an int32 of which just 0x34 0x12 arrive
  // becomes 0x1234, and 2 is returned.
  std::array<std::uint8_t, sizeof(T)> bytes{};
  const int got = readBytes(bytes);
  if (got <= 0) return got;
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) bits |= std::uint32_t{bytes[i]} << (8 * i);
  if constexpr (std::is_same_v<T, bool>) {
    value = bits != 0;
  } else if constexpr (std::is_same_v<T, float>) {
    value = std::bit_cast<float>(bits);
  } else {
    // The unsigned type of the same width comes first so that the sign survives: for int16 the
    // bytes FF FF give 65535, then -1.
    value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
  }
  return got;
}

int StreamHandle::Read(bool& value) { return readValue(value); }
int StreamHandle::Read(std::uint8_t& value) { return readValue(value); }
int StreamHandle::Read(std::int16_t& value) { return readValue(value); }
int StreamHandle::Read(std::int32_t& value) { return readValue(value); }
int StreamHandle::Read(std::uint32_t& value) { return readValue(value); }
int StreamHandle::Read(float& value) { return readValue(value); }

int StreamHandle::Read(std::string& value) {
  if (!canRead()) return 0;
  std::uint8_t byte = 0;
  // At the end of the data value is left alone. An empty line also returns 0, but sets value to an
  // empty text.
  if (readBytes({&byte, 1}) <= 0) return 0;
  std::string text;
  int count = 0;
  while (byte != 0x0A) {
    // One character per byte: codes above 0x7F become two UTF-8 bytes.
    if (byte < 0x80) {
      text.push_back(static_cast<char>(byte));
    } else {
      // 0xE9 becomes 0xC3 0xA9: the top two bits go into the first byte, the lower six into the
      // second.
      text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
    // Counts source bytes, not the length of the UTF-8 text, and leaves the newline out.
    ++count;
    // Data that ends without a newline still yields the text read so far.
    if (readBytes({&byte, 1}) <= 0) break;
  }
  value = std::move(text);
  return count;
}

int StreamHandle::Read(std::span<std::uint8_t> bytes) {
  if (!canRead()) return 0;
  return readBytes(bytes);
}

void StreamHandle::Write(bool value) {
  if (!canWrite()) return;
  const std::uint8_t byte = value ? 1 : 0;
  writeBytes({&byte, 1});
}

void StreamHandle::Write(std::int32_t value) {
  if (!canWrite()) return;
  const auto bits = static_cast<std::uint32_t>(value);
  // Shifting fixes the byte order whatever the machine uses: 0x01020304 is written as 04 03 02 01,
  // which readValue puts together again.
  const std::array<std::uint8_t, 4> bytes{
      static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
      static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
  writeBytes(bytes);
}

void StreamHandle::Write(float value) {
  if (!canWrite()) return;
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::array<std::uint8_t, 4> bytes{
      static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
      static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
  writeBytes(bytes);
}

void StreamHandle::Write(std::string_view text) {
  if (!canWrite()) return;
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  // The newline is the end mark that Read(std::string&) looks for, so a text with a newline inside
  // is read back in pieces.
  bytes.push_back(0x0A);
  writeBytes(bytes);
}

void StreamHandle::Write(const void* address, int size) {
  // A size of 0 or less is ignored without a log entry; the cast to std::size_t below relies on
  // that.
  if (!canWrite() || size <= 0) return;
  if (!address) {
    engine::Log::error("[StreamHandle Write] error: null address");
    return;
  }
  writeBytes({static_cast<const std::uint8_t*>(address), static_cast<std::size_t>(size)});
}

std::optional<std::string> StreamHandle::ReadLine() {
  if (!m_reader) {
    engine::Log::error(kReadError);
    return std::nullopt;
  }
  // The reader outlives a Close, so the stream itself is asked again.
  if (!canRead()) return std::nullopt;
  try {
    return m_reader->readLine();
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
    return std::nullopt;
  }
}

void StreamHandle::WriteLine(std::string_view text) {
  if (!m_writer) {
    engine::Log::error(kWriteError);
    return;
  }
  if (!canWrite()) return;
  try {
    m_writer->writeLine(text);
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
  }
}

void StreamHandle::CopyStream(Stream& input, Stream& output) {
  if (!input.canRead()) {
    engine::Log::error(kReadError);
    return;
  }
  if (!output.canWrite()) {
    engine::Log::error(kWriteError);
    return;
  }
  try {
    std::array<std::uint8_t, 512> block{};
    // Copies from the current position until a read returns 0. Just the got bytes are written, as
    // a block may be partly filled: 1300 bytes can go as 512, 512 and 276.
    for (std::size_t got; (got = input.read(block)) > 0;) output.write({block.data(), got});
    output.flush();
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
  }
}

std::shared_ptr<MemoryStream> StreamHandle::UnCompressStream() {
  return std::make_shared<MemoryStream>();
}

void StreamHandle::Flush() {
  if (!m_stream) return;
  try {
    m_stream->flush();
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
  }
}

void StreamHandle::Close() {
  if (!m_stream) return;
  try {
    // Text still in the writer would otherwise be lost with the stream.
    if (m_writer && m_writer->pending() > 0 && m_stream->canWrite()) m_writer->flush();
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
  }
  // A try block of its own, so the stream is closed even when flushing the text has failed.
  try {
    m_stream->close();
  } catch (const std::exception& e) {
    engine::Log::error(e.what());
  }
}

// Without a stream the position is 0; exceptions are not caught here, unlike in the read and write
// calls.
std::int64_t StreamHandle::position() const { return m_stream ? m_stream->position() : 0; }

std::int64_t StreamHandle::length() const { return m_stream ? m_stream->length() : 0; }

}  // namespace Core::Resource
