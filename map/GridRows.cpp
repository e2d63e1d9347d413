/*
 * Creates and reads a grid's cells, stored as one vector per y with x as the position inside it.
 * Sizes are checked before memory is taken, and reads are checked against the rows really present,
 * so sizes changed later cannot lead outside them.
 */
#include "map/GridRows.h"

#include <string>

#include "map/LayoutNumber.h"
#include "map/MapError.h"

GridRows::Rows GridRows::create(std::int32_t gridX, std::int32_t gridY) {
  if (gridX < 0 || gridY < 0)
    MapError::raise(MapError::Kind::Grid, "map: cannot create a grid of " + std::to_string(gridX) +
                                              " x " + std::to_string(gridY) + " cells");
  // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
  if (static_cast<std::int64_t>(gridX) * gridY > kMaxCells)
    MapError::raise(MapError::Kind::Grid,
                    "map: a grid of " + std::to_string(gridX) + " x " + std::to_string(gridY) +
                        " cells is too large (at most " + std::to_string(kMaxCells) + " cells)");
  return Rows(static_cast<std::size_t>(gridY),
              std::vector<std::int32_t>(static_cast<std::size_t>(gridX), 0));
}

void GridRows::refuseOversized(std::string_view columns, std::string_view rows) {
  std::int32_t x = 0, y = 0;
  // Texts that do not read as integers are not judged here.
  if (!LayoutNumber::readInt(columns, x) || !LayoutNumber::readInt(rows, y)) return;
  // A size below 1 counts as 1, so that 0 columns cannot hide a huge row count behind a product of
  // 0. Past the limit, create is called only for its error, which names these raised sizes.
  x = x > 1 ? x : 1;
  y = y > 1 ? y : 1;
  if (static_cast<std::int64_t>(x) * y > kMaxCells) create(x, y);
}

namespace {

// The failures are kept out of line: at() is asked about every cell a path walk looks at.
[[noreturn, gnu::noinline, gnu::cold]] void raiseNotCreated() {
  MapError::raise(MapError::Kind::Grid, "map: the grid has not been created yet");
}

[[noreturn, gnu::noinline, gnu::cold]] void raiseNotInRows(std::int32_t x, std::int32_t y) {
  MapError::raise(MapError::Kind::Grid,
                  "map: cell (" + std::to_string(x) + ", " + std::to_string(y) +
                      ") is not in the grid's rows; call Create after changing gridX or gridY");
}

}  // namespace

std::int32_t& GridRows::at(Rows& rows, std::int32_t x, std::int32_t y) {
  // A grid created with gridY 0 has no rows either and gets the same error.
  if (rows.empty()) raiseNotCreated();
  if (x < 0 || y < 0 || static_cast<std::size_t>(y) >= rows.size() ||
      static_cast<std::size_t>(x) >= rows[static_cast<std::size_t>(y)].size())
    raiseNotInRows(x, y);
  return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
}
