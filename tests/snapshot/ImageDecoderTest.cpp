/*
 * Checks image decoding and header reading on PNG and JPEG bytes made in memory, the PNGs by the
 * shared probe helpers and the JPEGs by libjpeg below. Good images must give their size and
 * pixels, while cut, oversized or foreign bytes must be refused, by the decoder with an error
 * text.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <vector>

#include "engine/render/ImageHeader.h"
#include "snapshot/ImageDecoder.h"
#include "tests/snapshot/PictureProbe.h"

namespace {

using snapshot::Rgba;

// A width × height JPEG of one colour.
std::string jpegBytes(int width, int height, Rgba color) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  // The error manager has to be in place before jpeg_create_compress, which may already report
  // through it.
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates this buffer itself, and out and size are final only after
  // jpeg_finish_compress; the caller then frees it.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so it is set first.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(std::size_t(width) * 3);
  for (int x = 0; x < width; ++x) {
    row[std::size_t(x) * 3] = color.r;
    row[std::size_t(x) * 3 + 1] = color.g;
    row[std::size_t(x) * 3 + 2] = color.b;
  }
  // jpeg_write_scanlines advances next_scanline, and the same row serves for every line.
  while (info.next_scanline < info.image_height) {
    unsigned char* line = row.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

TEST(ImageDecoderTest, DecodesPngAndJpegToTheirPixels) {
  const std::string png =
      snapshottest::pngBytes(snapshottest::stripes({{255, 0, 0, 255}, {0, 0, 255, 128}}, 3));
  auto p = snapshot::ImageDecoder::decode(png, nullptr);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width(), 2);
  EXPECT_EQ(p->height(), 3);
  EXPECT_EQ(p->pixel(0, 2), (Rgba{255, 0, 0, 255}));
  // Cairo stores colour premultiplied by alpha, so a translucent pixel may come back slightly
  // rounded; the opaque one above must be exact.
  EXPECT_TRUE(snapshottest::near(p->pixel(1, 0), {0, 0, 255, 128}));

  // Neither side is a multiple of JPEG's 8-pixel blocks, so the edge blocks are only partly used.
  const std::string jpeg = jpegBytes(17, 9, {20, 200, 60, 255});
  auto j = snapshot::ImageDecoder::decode(jpeg, nullptr);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->width(), 17);
  EXPECT_EQ(j->height(), 9);
  // JPEG is lossy even at quality 95, hence the wider tolerance.
  EXPECT_TRUE(snapshottest::near(j->pixel(8, 4), {20, 200, 60, 255}, 4));
}

TEST(ImageDecoderTest, HeaderGivesFormatAndSizeAndRefusesOtherBytes) {
  const std::string png = snapshottest::pngBytes(snapshot::Picture(5, 7));
  const std::string jpeg = jpegBytes(33, 12, {1, 2, 3, 255});
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    int width, height;
  };
  // Twenty bytes of PNG hold the signature, the chunk's length and type, and the width, but stop
  // just before the height.
  const std::vector<Case> cases{
      {"png", png, true, 5, 7},
      {"jpeg", jpeg, true, 33, 12},
      {"png cut in its header", png.substr(0, 20), false, 0, 0},
      {"jpeg cut before its frame", jpeg.substr(0, 10), false, 0, 0},
      {"text", "not an image at all", false, 0, 0},
      {"empty", "", false, 0, 0},
  };
  for (const auto& c : cases) {
    const auto h = engine::ImageHeader::read(c.bytes);
    ASSERT_EQ(h.has_value(), c.ok) << c.what;
    if (!h) continue;
    EXPECT_EQ(h->width, c.width) << c.what;
    EXPECT_EQ(h->height, c.height) << c.what;
  }
}

TEST(ImageDecoderTest, BrokenAndHugeImagesAreRefusedWithAReason) {
  const std::string png = snapshottest::pngBytes(snapshot::Picture(64, 64));
  const std::string jpeg = jpegBytes(64, 64, {9, 9, 9, 255});
  // A PNG header claiming 60000 × 60000 pixels, with nothing behind it.
  std::string huge = png.substr(0, 33);
  // Width and height are big-endian at offsets 16 and 20: 0x0000EA60 is 60000. The 33 bytes kept
  // are the 8-byte signature and the 25-byte IHDR chunk.
  for (int i : {16, 20}) {
    huge[std::size_t(i)] = 0;
    huge[std::size_t(i) + 1] = 0;
    huge[std::size_t(i) + 2] = char(0xEA);
    huge[std::size_t(i) + 3] = char(0x60);
  }
  const std::vector<std::pair<const char*, std::string>> cases{
      {"truncated png", png.substr(0, png.size() / 2)},
      {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2)},
      {"huge", huge},
      {"not an image", "hello"},
  };
  for (const auto& [what, bytes] : cases) {
    // Fresh for each case, so a text found here comes from this call.
    std::string error;
    EXPECT_FALSE(snapshot::ImageDecoder::decode(bytes, &error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

}  // namespace
