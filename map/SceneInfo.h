#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "map/SceneGrid.h"

// The layout file of a ground-plane grid map, as the level editor writes it: every number is
// decimal text. MapInfo reads the grid members; the rest are carried for scripts and tools.
struct SceneInfo {
  std::string name;
  std::vector<std::string> enableBrokens;
  std::vector<std::string> scenePos;
  std::vector<std::string> unableGrids;  // cell indices that become Walk_Unable
  std::vector<std::string> grassGrids;   // cell indices that become Grass
  std::vector<std::string> shelters;
  std::vector<std::string> waters;
  std::vector<std::string> grasses;
  std::string mapGridX;     // columns
  std::string mapGridY;     // rows
  std::string mapGridSize;  // cell edge
  std::string mapOffsetX;   // origin x
  std::string mapOffsetY;   // origin z
  std::string cameraParams;

  // Missing members stay empty; MapError(Json) when the text is not such an object.
  static SceneInfo fromJson(std::string_view text);
  // The grid map's part of a layout, read and checked as fromJson reads and checks the whole
  // record (the same failures, in the same order), without keeping the other members.
  static SceneGrid gridFromJson(std::string_view text);
  std::string toJson() const;
};

void to_json(nlohmann::json& j, const SceneInfo& info);
