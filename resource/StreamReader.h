#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "resource/Stream.h"

namespace Core::Resource {

// Buffered line reader over a stream (UTF-8, kept as bytes). It reads ahead in
// blocks, so bytes it has buffered are no longer at the stream's position.
class StreamReader {
 public:
  explicit StreamReader(std::shared_ptr<Stream> stream);

  // One line without its end ("\n", "\r\n" or "\r"); nothing at the end of the
  // stream. A byte-order mark at the very start is skipped.
  std::optional<std::string> readLine();

 private:
  bool fill();

  std::shared_ptr<Stream> stream_;
  std::array<std::uint8_t, 1024> block_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool started_ = false;
};

}  // namespace Core::Resource
