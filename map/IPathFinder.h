#pragma once

#include <cstdint>
#include <optional>

#include "map/GridCells.h"

namespace PathFinder {

// What a path finder asks about the cells it walks over.
class IPathFinder {
 public:
  virtual ~IPathFinder() = default;
  virtual bool isWalkable(std::int32_t x, std::int32_t y) = 0;
  // A context whose answers come from a grid's rows may lend them for one request; the walk
  // then reads the cells itself, and must get exactly the answers isWalkable gives. A walk
  // runs thousands of cell tests, so one call per test is most of its cost. None by default.
  virtual std::optional<GridCells> gridCells() { return std::nullopt; }
};

}  // namespace PathFinder
