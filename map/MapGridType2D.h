#pragma once

#include <cstdint>

namespace Map2D {

// Cell types of an x/y-plane grid map.
struct MapGridType2D {
  static constexpr std::int32_t Enable = 0;   // free, every cell after creation
  static constexpr std::int32_t Unable = 1;   // unusable
  static constexpr std::int32_t Builded = 2;  // built on
};

}  // namespace Map2D
