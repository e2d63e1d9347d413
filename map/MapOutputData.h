#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "map/MapOutputGrid.h"

namespace Map2D {

// The layout file of an x/y-plane grid map; every number is decimal text.
struct MapOutputData {
  std::string name;
  std::vector<std::string> unableGrids;   // cell indices that become Unable
  std::vector<std::string> buildedGrids;  // cell indices that become Builded
  std::string mapGridX;
  std::string mapGridY;
  std::string mapGridSizeX;
  std::string mapGridSizeY;
  std::string mapOffsetX;  // origin x
  std::string mapOffsetY;  // origin y
  std::string cameraParams;

  // Missing members stay empty; MapError(Json) when the text is not such an object.
  static MapOutputData fromJson(std::string_view text);
  // The grid map's part of a layout, read and checked as fromJson reads and checks the whole
  // record (the same failures, in the same order), without keeping the other members.
  static MapOutputGrid gridFromJson(std::string_view text);
  std::string toJson() const;
};

void to_json(nlohmann::json& j, const MapOutputData& data);

}  // namespace Map2D
