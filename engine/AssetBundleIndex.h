#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The index of a bundle file, stored in the archive as "bundle.index.json":
//   {"format": 1, "name": "ui.ab", "dependencies": ["common.ab"],
//    "assets": [{"name": "Hello", "type": "text", "entry": "assets/Hello.txt"},
//               {"name": "Icon", "type": "sprite", "properties": {"width": 32}}]}
// Types: text, bytes, template, scene, manifest, image (an entry holding a file; an image is PNG
// or JPEG bytes) and sprite, audio, material (named records whose "properties" object is the
// whole asset; a sprite's "image" may name an image of the bundle). An audio asset may hold a
// sound file (WAV or Ogg) as its "entry" instead of naming a file of the app. Names are unique.
struct AssetBundleIndex {
  static constexpr const char* kEntryName = "bundle.index.json";
  static constexpr int kFormat = 1;

  enum class Kind { Text, Bytes, Template, Scene, Manifest, Sprite, Audio, Material, Image };
  struct Entry {
    std::string name;
    Kind kind = Kind::Text;
    std::string entry;  // archive entry with the content; empty for records
    nlohmann::json properties = nlohmann::json::object();
  };

  std::string name;
  std::vector<std::string> dependencies;
  std::vector<Entry> assets;

  // Nullopt with `error` set when the text is not an index of this format.
  static std::optional<AssetBundleIndex> parse(std::string_view text, std::string* error);
  nlohmann::json toJson() const;

  static const char* kindName(Kind kind);
  static std::optional<Kind> kindFromName(std::string_view name);
  // Kinds whose content is always an archive entry (audio may have one).
  static bool hasEntry(Kind kind);
};

}  // namespace engine
