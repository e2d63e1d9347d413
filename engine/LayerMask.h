#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers and masks over them (bit n = layer n). Layer names come from the app's
// settings ("layers": an array of names by index, or an object {"8": "Ground"}); unnamed layers
// keep the built-in names (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI").
struct LayerMask {
  static constexpr int kLayerCount = 32;
  static constexpr int kEverything = -1;

  int value = 0;

  // -1 for a name no layer has.
  static int nameToLayer(std::string_view name);
  // "" for an unnamed layer or an index outside 0..31.
  static std::string layerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static int getMask(std::initializer_list<std::string_view> names);
  static bool contains(int mask, int layer) {
    return layer >= 0 && layer < kLayerCount && (static_cast<unsigned>(mask) >> layer) & 1u;
  }
};

}  // namespace engine
