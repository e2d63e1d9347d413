#include "map/GridIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "map/GridRows.h"
#include "map/MapError.h"

namespace {

void requireStride(std::int32_t gridY) {
  if (gridY == 0)
    MapError::raise(MapError::Kind::Grid, "map: gridY is 0, cell indices have no stride");
}

std::int32_t wrap(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// The largest h with offset^2 + h^2 <= r^2, for |offset| <= r <= INT32_MAX + 1.
std::int64_t halfChord(std::int64_t r, std::int64_t offset) {
  const std::int64_t left = r * r - offset * offset;
  auto h = static_cast<std::int64_t>(std::sqrt(static_cast<double>(left)));
  while (h * h > left) --h;
  while ((h + 1) * (h + 1) <= left) ++h;
  return h;
}

}  // namespace

std::int32_t GridIndex::xOf(std::int32_t index, std::int32_t gridY) {
  requireStride(gridY);
  return wrap(static_cast<std::int64_t>(index) / gridY);
}

std::int32_t GridIndex::yOf(std::int32_t index, std::int32_t gridY) {
  requireStride(gridY);
  return wrap(static_cast<std::int64_t>(index) % gridY);
}

std::int32_t GridIndex::indexOf(std::int32_t y, std::int32_t x, std::int32_t gridY) {
  return wrap(static_cast<std::int64_t>(y) + static_cast<std::int64_t>(x) * gridY);
}

std::int32_t GridIndex::truncate(float cells) {
  if (std::isnan(cells)) return std::numeric_limits<std::int32_t>::min();
  if (cells >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (cells < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(cells);
}

std::vector<std::int32_t> GridIndex::surround(std::int32_t index, std::int32_t range,
                                              std::int32_t gridX, std::int32_t gridY) {
  std::vector<std::int32_t> out;
  const std::int64_t cx = xOf(index, gridY);
  const std::int64_t cy = yOf(index, gridY);
  if (range < 0) return out;
  const std::int64_t r = range;
  // Only offsets that can land inside the grid are visited: the same cells in the same order
  // as the full square, without its cost for a large range.
  const std::int64_t dyLo = std::max(-r, -cy), dyHi = std::min(r, gridY - 1 - cy);
  if (dyLo > dyHi) return out;
  // Every column within `reach` of cx holds a cell of the disc: the row offset nearest 0.
  const std::int64_t nearest = dyLo > 0 ? dyLo : (dyHi < 0 ? dyHi : 0);
  const std::int64_t reach = halfChord(r, nearest);
  const std::int64_t dxLo = std::max({-r, -cx, -reach});
  const std::int64_t dxHi = std::min({r, gridX - 1 - cx, reach});
  if (dxLo > dxHi) return out;

  // The size of the answer before any of it is allocated: a range wider than the grid's own
  // limit (a script may set gridX / gridY to anything) must not turn into gigabytes.
  std::int64_t count = dxHi - dxLo + 1;
  if (count <= GridRows::kMaxCells) {
    count = 0;
    for (std::int64_t dx = dxLo; dx <= dxHi && count <= GridRows::kMaxCells; ++dx) {
      const std::int64_t half = halfChord(r, dx);
      count += std::min(dyHi, half) - std::max(dyLo, -half) + 1;
    }
  }
  if (count > GridRows::kMaxCells)
    MapError::raise(MapError::Kind::Grid, "map: getSurroundGrids(" + std::to_string(index) + ", " +
                                              std::to_string(range) + ") on a " +
                                              std::to_string(gridX) + " x " +
                                              std::to_string(gridY) + " grid holds more than " +
                                              std::to_string(GridRows::kMaxCells) + " cells");

  out.reserve(static_cast<std::size_t>(count));
  for (std::int64_t dx = dxLo; dx <= dxHi; ++dx) {
    const std::int64_t half = halfChord(r, dx);
    const std::int64_t hi = std::min(dyHi, half);
    for (std::int64_t dy = std::max(dyLo, -half); dy <= hi; ++dy)
      out.push_back(wrap((cy + dy) + (cx + dx) * gridY));
  }
  return out;
}
