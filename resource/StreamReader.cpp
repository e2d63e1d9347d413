/*
 * Splits a byte stream into lines: readLine() takes bytes one at a time from a block that fill()
 * replaces once it is used up.
 */
#include "resource/StreamReader.h"

namespace Core::Resource {

StreamReader::StreamReader(std::shared_ptr<Stream> stream) : stream_(std::move(stream)) {}

bool StreamReader::fill() {
  if (begin_ < end_) return true;
  begin_ = 0;
  end_ = stream_->read(block_);
  if (!started_) {
    started_ = true;
    if (end_ >= 3 && block_[0] == 0xEF && block_[1] == 0xBB && block_[2] == 0xBF) begin_ = 3;
  }
  return begin_ < end_;
}

std::optional<std::string> StreamReader::readLine() {
  if (!fill()) return std::nullopt;
  std::string line;
  while (fill()) {
    const std::uint8_t c = block_[begin_++];
    if (c == '\n') return line;
    if (c == '\r') {
      // The "\n" of an "\r\n" pair may be the first byte of the next block, hence fill() before
      // the look ahead.
      if (fill() && block_[begin_] == '\n') ++begin_;
      return line;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
}

}  // namespace Core::Resource
