#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/ui/VertexHelper.h"
#include "snapshot/MeshPainter.h"
#include "snapshot/Picture.h"

namespace snapshot {

// Decoded sprite images, kept between pictures of a run: one decode per image, and per sprite
// rect and tint one tinted copy of that rect alone (a sprite cut from a large atlas, its colour
// animated, would otherwise copy the whole atlas for every colour). Bounded: past kMaxEntries
// entries or kMaxBytes of pixels everything is dropped and decoded again on demand. An image
// that does not decode is remembered as such: its meshes are drawn in their colours alone.
class TextureCache {
 public:
  static constexpr std::size_t kMaxEntries = 256;
  static constexpr std::size_t kMaxBytes = std::size_t(192) << 20;
  using Bytes = std::shared_ptr<const std::string>;

  // Where to sample the sprite whose rect in the image of `bytes` is x, y, width, height
  // (pixels from the bottom left), multiplied by `tint` (white: the image itself); no picture
  // when the bytes do not decode or the rect is not a rect.
  TextureRegion get(const Bytes& bytes, engine::Color32 tint, double x, double y, double width,
                    double height);
  void clear();
  // Pixel bytes held now.
  std::size_t bytes() const { return bytes_; }

 private:
  struct Key {
    const std::string* bytes;
    std::uint32_t tint;
    int left, top, width, height;  // the copied pixels, rows from the top; zero for the image
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    Bytes keep;                        // the key's bytes stay alive as long as the entry
    std::unique_ptr<Picture> picture;  // null: did not decode
  };
  const Picture* add(const Key& key, Entry entry);

  std::map<Key, Entry> entries_;
  std::size_t bytes_ = 0;
};

}  // namespace snapshot
