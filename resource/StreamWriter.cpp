/*
 * Gathers text in a string and passes it to the stream in a single write, once the string reaches
 * kBufferSize or on flush().
 */
#include "resource/StreamWriter.h"

#include <cstdint>

namespace Core::Resource {

StreamWriter::StreamWriter(std::shared_ptr<Stream> stream) : stream_(std::move(stream)) {}

void StreamWriter::write(std::string_view text) {
  buffer_.append(text);
  if (buffer_.size() >= kBufferSize) drain();
}

void StreamWriter::writeLine(std::string_view text) {
  buffer_.append(text);
  buffer_.push_back('\n');
  if (buffer_.size() >= kBufferSize) drain();
}

void StreamWriter::flush() {
  drain();
  stream_->flush();
}

void StreamWriter::drain() {
  // With nothing pending the stream gets no empty write; flush() still flushes it.
  if (buffer_.empty()) return;
  std::string out;
  out.swap(buffer_);  // a failed write does not send the same text twice
  stream_->write({reinterpret_cast<const std::uint8_t*>(out.data()), out.size()});
}

}  // namespace Core::Resource
