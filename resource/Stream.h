#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Core::Resource {

// A byte stream: a real file or a block of memory. Reads may deliver fewer bytes
// than asked for (at the end, 0). Input/output failures throw std::system_error;
// callers that answer true/false catch it.
class Stream {
 public:
  virtual ~Stream() = default;

  virtual bool canRead() const = 0;
  virtual bool canWrite() const = 0;
  virtual std::int64_t position() const = 0;
  virtual std::int64_t length() const = 0;
  // Moves to an absolute offset; offsets past the end are allowed (a later write
  // fills the gap with zeros). A negative offset throws std::out_of_range.
  virtual void setPosition(std::int64_t offset) = 0;

  // Reads up to buffer.size() bytes at the position; returns how many arrived.
  virtual std::size_t read(std::span<std::uint8_t> buffer) = 0;
  // Writes all bytes at the position.
  virtual void write(std::span<const std::uint8_t> bytes) = 0;
  virtual void flush() = 0;
  // After closing, the stream can neither be read nor written.
  virtual void close() = 0;
};

}  // namespace Core::Resource
