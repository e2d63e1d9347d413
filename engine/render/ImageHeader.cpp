#include "engine/render/ImageHeader.h"

#include <cstdint>

namespace engine {

namespace {

std::uint32_t be32(std::string_view b, std::size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

unsigned be16(std::string_view b, std::size_t at) {
  return unsigned(std::uint8_t(b[at])) << 8 | unsigned(std::uint8_t(b[at + 1]));
}

std::optional<ImageHeader> sized(ImageHeader::Format f, std::uint32_t w, std::uint32_t h) {
  // PNG allows 2^31 - 1; nothing that large is a sprite, and int must hold it.
  constexpr std::uint32_t kLargest = 1u << 30;
  if (w == 0 || h == 0 || w > kLargest || h > kLargest) return std::nullopt;
  return ImageHeader{f, int(w), int(h)};
}

std::optional<ImageHeader> readPng(std::string_view b) {
  // Signature, then the first chunk, which must be IHDR: length, type, width, height.
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
  return sized(ImageHeader::Format::Png, be32(b, 16), be32(b, 20));
}

std::optional<ImageHeader> readJpeg(std::string_view b) {
  // Segments after SOI: 0xFF, marker, then a big-endian length that counts itself. The size is
  // in the first start-of-frame segment (C0..CF but for C4 DHT, C8 JPG and CC DAC).
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (std::uint8_t(b[at]) != 0xFF) return std::nullopt;
    const unsigned marker = std::uint8_t(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
    const unsigned length = be16(b, at + 2);
    if (length < 2) return std::nullopt;
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 9 > b.size()) return std::nullopt;
      return sized(ImageHeader::Format::Jpeg, be16(b, at + 7), be16(b, at + 5));
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> ImageHeader::read(std::string_view bytes) {
  static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
  if (bytes.substr(0, 8) == kPng) return readPng(bytes);
  if (bytes.size() >= 3 && std::uint8_t(bytes[0]) == 0xFF && std::uint8_t(bytes[1]) == 0xD8 &&
      std::uint8_t(bytes[2]) == 0xFF)
    return readJpeg(bytes);
  return std::nullopt;
}

const char* ImageHeader::formatName(Format format) {
  return format == Format::Png ? "png" : "jpeg";
}

}  // namespace engine
