#include "map/GridCells.h"

#include <algorithm>

#include "map/IPathFinder.h"

namespace PathFinder {

GridCells::GridCells(const Rows& rows, std::int32_t gridX, std::int32_t gridY, std::int32_t blocked,
                     IPathFinder& context)
    : rows_(rows.data()),
      heldRows_(static_cast<std::uint32_t>(
          std::min<std::size_t>(static_cast<std::size_t>(std::max(gridY, 0)), rows.size()))),
      gridX_(gridX),
      gridY_(gridY),
      columns_(static_cast<std::uint32_t>(std::max(gridX, 0))),
      blocked_(blocked),
      context_(&context),
      checked_(rows.data()) {}

GridCells GridCells::near(std::int32_t row, std::int32_t reach) const {
  GridCells out = *this;
  const std::int64_t from = std::max<std::int64_t>(0, std::int64_t{row} - reach);
  const std::int64_t end = std::int64_t{row} + reach + 1;
  const std::int64_t to = std::min<std::int64_t>(heldRows_, end);
  // Rows of the grid missing from the rows (gridY raised without new rows) go to the context.
  const bool allHeld = to >= std::min<std::int64_t>(std::max(gridY_, 0), end);
  if (from >= to) {
    out.plain_ = allHeld;
    return out;
  }
  for (std::int64_t r = from; r < to; ++r)
    if (rows_[r].size() < columns_) return out;  // rows left short by new sizes
  out.checked_ = rows_ + from;
  out.checkedFrom_ = static_cast<std::uint32_t>(from);
  out.checkedRows_ = static_cast<std::uint32_t>(to - from);
  // Columns 2 .. gridX - 2: a cell, its neighbours and the one left of them (blockedOf reads
  // four cells) inside the row. Rows: one checked row on either side.
  out.innerColumns_ = columns_ >= 4 ? columns_ - 3 : 0;
  out.innerRows_ = out.checkedRows_ >= 3 ? out.checkedRows_ - 2 : 0;
  out.plain_ = allHeld;
  return out;
}

bool GridCells::readsAround(std::int32_t x, std::int32_t y, std::int32_t reach) const {
  const std::int64_t column = std::int64_t{x} - 2, row = std::int64_t{y} - checkedFrom_ - 1;
  return column - reach >= 0 && column + reach < std::int64_t{innerColumns_} && row - reach >= 0 &&
         row + reach < std::int64_t{innerRows_};
}

bool GridCells::checkedRead(GridCells cells, std::int32_t x, std::int32_t y) {
  const auto row = static_cast<std::uint32_t>(y);
  const auto column = static_cast<std::size_t>(x);
  if (row < cells.heldRows_ && column < cells.rows_[row].size())
    return cells.rows_[row][column] != cells.blocked_;
  return cells.context_->isWalkable(x, y);
}

}  // namespace PathFinder
