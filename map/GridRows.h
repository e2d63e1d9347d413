#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The cell storage of a grid map: gridY rows of gridX int32, the cell in column x, row y at
// rows[y][x]. Scripts may change gridX / gridY without recreating the rows, so every access
// checks the rows themselves and raises MapError(Grid) instead of reading past them.
class GridRows {
 public:
  using Rows = std::vector<std::vector<std::int32_t>>;

  // Layouts come from files and scripts: a grid larger than this is refused, not allocated.
  static constexpr std::int64_t kMaxCells = 1LL << 24;

  // gridY rows of gridX zeros. MapError(Grid) for a negative size or more than kMaxCells.
  static Rows create(std::int32_t gridX, std::int32_t gridY);
  // The failure create gives for a layout whose mapGridX / mapGridY texts (each raised to at
  // least 1, as a layout load does) make a grid over kMaxCells. Texts that are not integers
  // pass: the load reports them itself, member by member.
  static void refuseOversized(std::string_view columns, std::string_view rows);
  // The stored cell (x, y); MapError(Grid) when the rows do not hold it.
  static std::int32_t& at(Rows& rows, std::int32_t x, std::int32_t y);
};
