#pragma once

#include <vector>

namespace snapshot {

// PNG files of pictures as cairo holds them (32-bit premultiplied ARGB, one word per pixel),
// written as 8-bit straight RGBA. Screen pictures are mostly runs of one colour and stretches
// repeated from the row above, so the encoder looks for exactly those two matches and leaves
// the rest literal, a single pass with no search, many times faster than a general deflate.
// Tall pictures are compressed in bands, on the helper threads of BandPool.
class PngEncoder {
 public:
  // False only when memory or a thread ran out; `png` then holds nothing useful. Widths up to
  // 8191 pixels use rows above; wider ones runs only.
  static bool encode(const unsigned char* pixels, int stride, int width, int height,
                     std::vector<unsigned char>& png);
};

}  // namespace snapshot
