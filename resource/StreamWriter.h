#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "resource/Stream.h"

namespace Core::Resource {

// Buffered UTF-8 text writer over a stream, no byte-order mark. Text reaches the
// stream on flush() or when the buffer is full.
class StreamWriter {
 public:
  static constexpr std::size_t kBufferSize = 1024;

  explicit StreamWriter(std::shared_ptr<Stream> stream);

  void write(std::string_view text);
  void writeLine(std::string_view text);
  // Hands the buffered text to the stream and flushes the stream.
  void flush();
  std::size_t pending() const { return buffer_.size(); }

 private:
  void drain();

  std::shared_ptr<Stream> stream_;
  std::string buffer_;
};

}  // namespace Core::Resource
