#include "map/GridIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "map/MapError.h"

namespace {

void requireStride(std::int32_t gridY) {
  if (gridY == 0)
    MapError::raise(MapError::Kind::Grid, "map: gridY is 0, cell indices have no stride");
}

std::int32_t wrap(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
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
  const std::int64_t dxLo = std::max(-r, -cx), dxHi = std::min(r, gridX - 1 - cx);
  const std::int64_t dyLo = std::max(-r, -cy), dyHi = std::min(r, gridY - 1 - cy);
  for (std::int64_t dx = dxLo; dx <= dxHi; ++dx) {
    for (std::int64_t dy = dyLo; dy <= dyHi; ++dy) {
      if (dx * dx + dy * dy > r * r) continue;
      out.push_back(wrap((cy + dy) + (cx + dx) * gridY));
    }
  }
  return out;
}
