#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "resource/MemoryStream.h"
#include "resource/Stream.h"
#include "resource/StreamReader.h"
#include "resource/StreamWriter.h"

namespace Core::Resource {

// Typed little-endian reads and writes on a byte stream, plus whole lines through
// a buffered text reader and writer. The stream is shared: the caller may keep
// using it. Failures are logged and answered with 0 (reads) or nothing written.
class StreamHandle {
 public:
  static constexpr std::string_view kReadError =
      "[StreamHandle Read] error: stream can not be read";
  static constexpr std::string_view kWriteError =
      "[StreamHandle Read] error: stream can not be write";

  // The text reader and writer exist only if the stream could be read or written
  // at this moment.
  explicit StreamHandle(std::shared_ptr<Stream> stream);
  virtual ~StreamHandle() = default;
  StreamHandle(const StreamHandle&) = delete;
  StreamHandle& operator=(const StreamHandle&) = delete;

  // Each reads the value's size in one request and answers the bytes delivered;
  // the value is set only when some arrived, missing high bytes counting as zero.
  virtual int Read(bool& value);
  virtual int Read(std::uint8_t& value);
  virtual int Read(std::int16_t& value);
  virtual int Read(std::int32_t& value);
  virtual int Read(std::uint32_t& value);
  virtual int Read(float& value);
  // Bytes up to 0x0A or the end, one character (code 0-255) per byte; answers
  // the character count, so an empty line answers 0 though it used a byte.
  virtual int Read(std::string& value);
  virtual int Read(std::span<std::uint8_t> bytes);

  virtual void Write(bool value);
  virtual void Write(std::int32_t value);
  virtual void Write(float value);
  // The text's bytes, then 0x0A.
  virtual void Write(std::string_view text);
  void Write(const char* text) { Write(std::string_view(text ? text : "")); }
  virtual void Write(const void* address, int size);

  std::optional<std::string> ReadLine();
  // Buffered: reaches the stream when streamWriter() is flushed.
  void WriteLine(std::string_view text);

  // Copies in blocks of 512 bytes until a read delivers nothing, then flushes.
  static void CopyStream(Stream& input, Stream& output);
  // A new, empty memory stream; nothing is decompressed.
  static std::shared_ptr<MemoryStream> UnCompressStream();

  // Flushes the stream, not the text writer.
  void Flush();
  // Hands pending text of the writer to the stream, then closes the stream.
  void Close();

  std::int64_t position() const;
  std::int64_t length() const;
  const std::shared_ptr<Stream>& stream() const { return m_stream; }
  StreamReader* streamReader() const { return m_reader.get(); }
  StreamWriter* streamWriter() const { return m_writer.get(); }

 protected:
  bool canRead() const;
  bool canWrite() const;
  // One read request; errors are logged and count as nothing delivered.
  int readBytes(std::span<std::uint8_t> bytes);
  void writeBytes(std::span<const std::uint8_t> bytes);

 private:
  template <typename T>
  int readValue(T& value);

  std::shared_ptr<Stream> m_stream;
  std::unique_ptr<StreamWriter> m_writer;
  std::unique_ptr<StreamReader> m_reader;
};

}  // namespace Core::Resource
