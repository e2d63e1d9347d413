#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Map {

// A plain map record carried for scripts and tools; nothing in the host reads it.
struct MapData {
  std::string name = "name";
  std::int32_t width = 80;
  std::int32_t height = 80;
  std::int32_t gridWidth = 1;
  std::int32_t gridHeight = 1;
  std::vector<std::int32_t> grids;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MapData, name, width, height, gridWidth, gridHeight,
                                                grids)

}  // namespace Map
