#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/ui/VertexHelper.h"
#include "snapshot/Picture.h"

namespace snapshot {

// Decoded sprite images, kept between pictures of a run: one decode per image, and one tinted
// copy per image and tint. Bounded: past kMaxEntries everything is dropped and decoded again on
// demand. An image that does not decode is remembered as such: its meshes are drawn in their
// colours alone.
class TextureCache {
 public:
  static constexpr std::size_t kMaxEntries = 256;
  using Bytes = std::shared_ptr<const std::string>;

  // The picture of `bytes`, multiplied by `tint` (white: the picture itself); null when the
  // bytes do not decode.
  const Picture* get(const Bytes& bytes, engine::Color32 tint);
  void clear();

 private:
  struct Key {
    const std::string* bytes;
    std::uint32_t tint;
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    Bytes keep;                        // the key's bytes stay alive as long as the entry
    std::unique_ptr<Picture> picture;  // null: did not decode
  };
  std::map<Key, Entry> entries_;
};

}  // namespace snapshot
