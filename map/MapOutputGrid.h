#pragma once

#include <string>

#include "map/LayoutIndices.h"

namespace Map2D {

// What an x/y-plane grid map takes from a MapOutputData layout: the sizes and origin as their
// texts, the marked cells as numbers. MapOutputData::gridFromJson reads it.
struct MapOutputGrid {
  std::string mapGridX;
  std::string mapGridY;
  std::string mapGridSizeX;
  std::string mapGridSizeY;
  std::string mapOffsetX;  // origin x
  std::string mapOffsetY;  // origin y
  LayoutIndices unableGrids;
  LayoutIndices buildedGrids;
};

}  // namespace Map2D
