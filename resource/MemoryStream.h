#pragma once

#include <cstdint>
#include <vector>

#include "resource/Stream.h"

namespace Core::Resource {

// A stream over a growable block of memory. Always readable while open; writable
// unless made read-only.
class MemoryStream final : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> bytes, bool writable = true);

  bool canRead() const override { return !closed_; }
  bool canWrite() const override { return !closed_ && writable_; }
  std::int64_t position() const override { return position_; }
  std::int64_t length() const override { return static_cast<std::int64_t>(buffer_.size()); }
  void setPosition(std::int64_t offset) override;

  std::size_t read(std::span<std::uint8_t> buffer) override;
  void write(std::span<const std::uint8_t> bytes) override;
  void flush() override {}
  void close() override { closed_ = true; }

  // The bytes held, whatever the position.
  const std::vector<std::uint8_t>& buffer() const { return buffer_; }

 private:
  std::vector<std::uint8_t> buffer_;
  std::int64_t position_ = 0;
  bool writable_ = true;
  bool closed_ = false;
};

}  // namespace Core::Resource
