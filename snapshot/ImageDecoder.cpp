/*
 * Turns PNG or JPEG bytes into an ARGB32 picture. The header is read first, so the format and size
 * are known and oversized images are turned away before any pixel buffer exists. PNG bytes are
 * then streamed into cairo, while JPEG goes through libjpeg into a temporary RGB buffer that is
 * repacked into cairo's pixels. Failures come back as nullopt, with a message if the caller gave a
 * place for one.
 */
#include "snapshot/ImageDecoder.h"

#include <cairo.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/render/ImageHeader.h"

namespace snapshot {

namespace {

struct PngSource {
  std::string_view bytes;
  std::size_t at = 0;
};

cairo_status_t readPngBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* src = static_cast<PngSource*>(closure);
  // `at` never passes the size, so the subtraction cannot wrap. A request for more than is left
  // fails whole, with nothing copied, which makes a truncated PNG an error.
  if (src->bytes.size() - src->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, src->bytes.data() + src->at, length);
  src->at += length;
  return CAIRO_STATUS_SUCCESS;
}

std::optional<Picture> decodePng(std::string_view bytes, std::string* error) {
  PngSource src{bytes};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readPngBytes, &src);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    if (error) *error = std::string("PNG: ") + cairo_status_to_string(cairo_surface_status(s));
    cairo_surface_destroy(s);
    return std::nullopt;
  }
  // The picture takes over the surface here, so only the converting path below destroys it.
  if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32) return Picture(s);
  // Opaque or grey PNGs come in other formats; the rasterizer wants one.
  Picture p(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
  cairo_t* cr = cairo_create(p.surface());
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return p;
}

// `mgr` must stay the first member: libjpeg hands back a pointer to it, and onJpegError casts that
// to the whole struct.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg's error_exit must not return to its caller, and the default one ends the process. The
// text is formatted before the jump, while the decoder's state is still there to read.
void onJpegError(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->jump, 1);
}

// A warning is corrupt or missing data (libjpeg would fill the rest with grey): not a whole
// image. Trace messages (level 0 and up) are ignored.
void onJpegEmit(j_common_ptr info, int level) {
  if (level < 0) onJpegError(info);
}

// Decodes into `out` (width × height RGB rows). Plain C data only between setjmp and longjmp.
bool decodeJpegRows(std::string_view bytes, unsigned char* out, std::size_t capacity,
                    JpegError* err) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&err->mgr);
  err->mgr.error_exit = onJpegError;
  err->mgr.emit_message = onJpegEmit;
  // Zero on the direct call; an error in any libjpeg call below comes back here with 1, and the
  // decoder's memory is released.
  if (setjmp(err->jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const std::size_t row = std::size_t(info.output_width) * 3;
  // The caller sized `out` from the header it read itself, so libjpeg's own size is checked before
  // the first row is written. For a 2x2 image the capacity is 12 bytes; a 3x2 output would need 18
  // and is refused.
  if (info.output_components != 3 || row * info.output_height > capacity) {
    std::snprintf(err->message, sizeof err->message, "unexpected JPEG layout");
    jpeg_destroy_decompress(&info);
    return false;
  }
  // jpeg_read_scanlines advances output_scanline, which is both the loop's counter and the index
  // of the row to write.
  while (info.output_scanline < info.output_height) {
    unsigned char* line = out + row * info.output_scanline;
    jpeg_read_scanlines(&info, &line, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

std::optional<Picture> decodeJpeg(std::string_view bytes, int width, int height,
                                  std::string* error) {
  // The buffer lives in this frame, not in decodeJpegRows, so a longjmp there skips no destructor.
  std::vector<unsigned char> rgb(std::size_t(width) * std::size_t(height) * 3);
  JpegError err{};
  if (!decodeJpegRows(bytes, rgb.data(), rgb.size(), &err)) {
    if (error) *error = std::string("JPEG: ") + err.message;
    return std::nullopt;
  }
  Picture p(width, height);
  cairo_surface_flush(p.surface());
  unsigned char* data = cairo_image_surface_get_data(p.surface());
  const int stride = cairo_image_surface_get_stride(p.surface());
  for (int y = 0; y < height; ++y) {
    auto* dst = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
    const unsigned char* src = rgb.data() + std::size_t(y) * std::size_t(width) * 3;
    // JPEG has no alpha; at 0xFF premultiplied and straight values are the same, so the bytes go
    // in unchanged: 16, 32, 48 becomes 0xFF102030.
    for (int x = 0; x < width; ++x, src += 3)
      dst[x] = 0xFF000000u | std::uint32_t(src[0]) << 16 | std::uint32_t(src[1]) << 8 | src[2];
  }
  cairo_surface_mark_dirty(p.surface());
  return p;
}

}  // namespace

std::optional<Picture> ImageDecoder::decode(std::string_view bytes, std::string* error) {
  const auto header = engine::ImageHeader::read(bytes);
  if (!header) {
    if (error) *error = "not a PNG or JPEG image";
    return std::nullopt;
  }
  // Widened before multiplying, so large sides cannot overflow int. 4096x4096 still passes,
  // 4097x4096 does not.
  if (static_cast<long long>(header->width) * header->height > kMaxPixels) {
    if (error)
      *error = "image of " + std::to_string(header->width) + "x" + std::to_string(header->height) +
               " pixels is larger than the rasterizer takes";
    return std::nullopt;
  }
  if (header->format == engine::ImageHeader::Format::Png) return decodePng(bytes, error);
  return decodeJpeg(bytes, header->width, header->height, error);
}

}  // namespace snapshot
