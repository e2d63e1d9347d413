#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Sorting layers of 2D renderers, from the settings ("render.sortingLayers": an array of names,
// or of {"name", "id"} records, in drawing order). "Default" always exists and has id 0;
// the others are numbered from 1 in order unless their record gives an id.
class SortingLayer {
 public:
  struct Entry {
    std::string name;
    int id;
  };
  static std::vector<Entry> layers();
  // 0 (Default) for an unknown name.
  static int nameToID(std::string_view name);
  // "" for an unknown id.
  static std::string idToName(int id);
  // Drawing position of the layer; -1 for an unknown id.
  static int getLayerValueFromID(int id);
};

}  // namespace engine
