// Feeds arbitrary bytes to the readers a bundle's images go through: the header reader that
// packing and loading check them with, and the decoder snapshots draw them with. Nothing may
// escape them. A decoded image keeps to the pixel limit and to the size its header gives,
// and, written to PNG by our own encoder, reads back pixel for pixel.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ImageHeader.h"
#include "snapshot/ImageDecoder.h"
#include "snapshot/PngEncoder.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto header = engine::ImageHeader::read(bytes);
  std::string error;
  const auto picture = snapshot::ImageDecoder::decode(bytes, &error);
  if (!picture) {
    check(!error.empty());
    return 0;
  }
  check(header.has_value());
  check(picture->width() == header->width && picture->height() == header->height);
  check(static_cast<long long>(picture->width()) * picture->height() <=
        snapshot::ImageDecoder::kMaxPixels);
  if (static_cast<long long>(picture->width()) * picture->height() > 256 * 256) return 0;

  cairo_surface_t* surface = picture->surface();
  cairo_surface_flush(surface);
  std::vector<unsigned char> png;
  check(snapshot::PngEncoder::encode(cairo_image_surface_get_data(surface),
                                     cairo_image_surface_get_stride(surface), picture->width(),
                                     picture->height(), png));
  const auto again = snapshot::ImageDecoder::decode(
      std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), &error);
  check(again.has_value());
  check(again->width() == picture->width() && again->height() == picture->height());
  for (int y = 0; y < picture->height(); ++y)
    for (int x = 0; x < picture->width(); ++x) check(again->pixel(x, y) == picture->pixel(x, y));
  return 0;
}
