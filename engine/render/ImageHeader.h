#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The format and pixel size of encoded image bytes (PNG or JPEG), read from the header alone,
// without decoding: what a bundle needs to check an image entry and size a sprite cut from it.
struct ImageHeader {
  enum class Format { Png, Jpeg };
  Format format = Format::Png;
  int width = 0;
  int height = 0;

  // Nullopt for bytes that are neither, are cut short, or give a size of zero.
  static std::optional<ImageHeader> read(std::string_view bytes);
  static const char* formatName(Format format);
};

}  // namespace engine
