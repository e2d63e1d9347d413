#pragma once

#include <string>

#include "map/LayoutIndices.h"

// What a ground-plane grid map takes from a SceneInfo layout: the sizes and origin as their
// texts, the marked cells as numbers. SceneInfo::gridFromJson reads it.
struct SceneGrid {
  std::string mapGridX;     // columns
  std::string mapGridY;     // rows
  std::string mapGridSize;  // cell edge
  std::string mapOffsetX;   // origin x
  std::string mapOffsetY;   // origin z
  LayoutIndices unableGrids;
  LayoutIndices grassGrids;
  LayoutIndices shelters;
  LayoutIndices waters;
};
