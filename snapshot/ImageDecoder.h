#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "snapshot/Picture.h"

namespace snapshot {

// Decodes PNG (through cairo) or JPEG (through libjpeg) bytes into a picture. Images larger
// than kMaxPixels are refused before anything is allocated for them, so a bundle's image
// cannot make the process take gigabytes.
class ImageDecoder {
 public:
  static constexpr long long kMaxPixels = 4096LL * 4096LL;
  // Nullopt with `error` set for bytes that are not a whole image of either format.
  static std::optional<Picture> decode(std::string_view bytes, std::string* error);
};

}  // namespace snapshot
