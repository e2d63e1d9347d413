#pragma once

#include <cstdint>

namespace PathFinder {

// What a path finder asks about the cells it walks over.
class IPathFinder {
 public:
  virtual ~IPathFinder() = default;
  virtual bool isWalkable(std::int32_t x, std::int32_t y) = 0;
};

}  // namespace PathFinder
