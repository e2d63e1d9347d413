#pragma once

#include <cstdint>
#include <vector>

// Cell arithmetic shared by the grid maps. A cell index is y + x * gridY (column-major, gridY
// the stride); back, x = index / gridY and y = index % gridY, truncating toward zero, so a
// negative index gives a negative x or y. Integer arithmetic wraps on overflow like the
// scripts' own 32-bit integers, never traps.
class GridIndex {
 public:
  // index / gridY; MapError(Grid) when gridY is 0.
  static std::int32_t xOf(std::int32_t index, std::int32_t gridY);
  // index % gridY; MapError(Grid) when gridY is 0.
  static std::int32_t yOf(std::int32_t index, std::int32_t gridY);
  // y + x * gridY, wrapping.
  static std::int32_t indexOf(std::int32_t y, std::int32_t x, std::int32_t gridY);

  // A world offset in cells, truncated toward zero. Values beyond int32 saturate; NaN gives
  // INT32_MIN, which lies outside every grid.
  static std::int32_t truncate(float cells);

  // Indices of the cells (cx+dx, cy+dy) inside a gridX x gridY grid with dx^2 + dy^2 <= range^2,
  // dx outer and dy inner, both ascending; (cx, cy) comes from `index`. Empty for range < 0.
  // MapError(Grid), before anything is allocated, when there would be more than
  // GridRows::kMaxCells of them.
  static std::vector<std::int32_t> surround(std::int32_t index, std::int32_t range,
                                            std::int32_t gridX, std::int32_t gridY);

  // Wrapping int32 addition.
  static std::int32_t add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
  }
};
