/*
 * Reads and writes a byte vector through a single position that both share, so reading back what
 * was just written needs a seek first. Closing only sets a flag that stops read and write; the
 * bytes stay available through buffer().
 */
#include "resource/MemoryStream.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace Core::Resource {

MemoryStream::MemoryStream(std::vector<std::uint8_t> bytes, bool writable)
    : buffer_(std::move(bytes)), writable_(writable) {}

void MemoryStream::setPosition(std::int64_t offset) {
  if (offset < 0) throw std::out_of_range("MemoryStream: negative position");
  // A position past the end is allowed: the buffer does not grow until something is written there.
  position_ = offset;
}

std::size_t MemoryStream::read(std::span<std::uint8_t> buffer) {
  if (!canRead())
    throw std::system_error(std::make_error_code(std::errc::bad_file_descriptor),
                            "MemoryStream read");
  const auto size = static_cast<std::int64_t>(buffer_.size());
  if (position_ >= size) return 0;
  // With 10 bytes held, position 7 and room for 5, the count is 3.
  const auto count =
      static_cast<std::size_t>(std::min<std::int64_t>(size - position_, buffer.size()));
  std::copy_n(buffer_.begin() + position_, count, buffer.begin());
  position_ += static_cast<std::int64_t>(count);
  return count;
}

void MemoryStream::write(std::span<const std::uint8_t> bytes) {
  if (!canWrite())
    throw std::system_error(std::make_error_code(std::errc::bad_file_descriptor),
                            "MemoryStream write");
  const auto end = static_cast<std::size_t>(position_) + bytes.size();
  if (end > buffer_.size()) buffer_.resize(end);  // a gap after a seek past the end reads as zeros
  // The iterator is taken after the resize, which may move the storage. With 4 bytes held, writing
  // 2 at position 6 first grows the buffer to 8.
  std::copy(bytes.begin(), bytes.end(), buffer_.begin() + position_);
  position_ = static_cast<std::int64_t>(end);
}

}  // namespace Core::Resource
