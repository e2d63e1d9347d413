#include "map/SimplePathFinder.h"

#include "map/GridIndex.h"

namespace PathFinder {

namespace {

constexpr std::int32_t kMaxSteps = 99;      // a path that takes this many steps is dropped
constexpr std::int32_t kMaxSideWalk = 100;  // bound of one simulated walk around an obstacle

}  // namespace

bool SimplePathFinder::walkableStep(std::int32_t x, std::int32_t y, std::int32_t d) const {
  return walkable(GridIndex::add(x, X_ADVANCE_AT[static_cast<std::size_t>(d)]),
                  GridIndex::add(y, Y_ADVANCE_AT[static_cast<std::size_t>(d)]));
}

std::int32_t SimplePathFinder::getStepCountOnLeft(std::int32_t sx, std::int32_t sy, std::int32_t dx,
                                                  std::int32_t dy) {
  if (dx == -1 && dy == -1) return 0;
  std::int32_t d = getDirection(sx, sy, dx, dy);
  std::int32_t count = 0;
  std::int32_t x = sx, y = sy;
  for (;;) {
    const auto k = static_cast<std::size_t>(d % 8);
    const std::int32_t nx = GridIndex::add(x, X_ADVANCE_AT[k]);
    const std::int32_t ny = GridIndex::add(y, Y_ADVANCE_AT[k]);
    if (walkable(nx, ny)) {
      x = nx;
      y = ny;
      d = getDirection(nx, ny, dx, dy);
    } else if (++d >= 16) {
      return MAX_VALUE;
    }
    ++count;
    if (count == kMaxSideWalk || (nx == dx && ny == dy)) return count;
  }
}

std::int32_t SimplePathFinder::getStepCountOnRight(std::int32_t sx, std::int32_t sy,
                                                   std::int32_t dx, std::int32_t dy) {
  if (dx == -1 && dy == -1) return 0;
  std::int32_t d = getDirection(sx, sy, dx, dy);
  std::int32_t count = 0;
  std::int32_t x = sx, y = sy;
  for (;;) {
    const auto k = static_cast<std::size_t>(d < 0 ? d + 8 : d);
    const std::int32_t nx = GridIndex::add(x, X_ADVANCE_AT[k]);
    const std::int32_t ny = GridIndex::add(y, Y_ADVANCE_AT[k]);
    if (walkable(nx, ny)) {
      x = nx;
      y = ny;
      d = getDirection(nx, ny, dx, dy);
    } else if (--d <= -9) {
      return MAX_VALUE;
    }
    ++count;
    if (count == kMaxSideWalk || (nx == dx && ny == dy)) return count;
  }
}

std::int32_t SimplePathFinder::getStepDirection(std::int32_t sx, std::int32_t sy, std::int32_t dx,
                                                std::int32_t dy) {
  const std::int32_t d = getDirection(sx, sy, dx, dy);
  if (walkableStep(sx, sy, d)) return d;
  const std::int32_t left = getStepCountOnLeft(sx, sy, dx, dy);
  const std::int32_t right = getStepCountOnRight(sx, sy, dx, dy);
  if (left == MAX_VALUE && right == MAX_VALUE) return -1;
  if (left < right) {
    for (std::int32_t k = 0; k < 8; ++k) {
      const std::int32_t e = (d + k) % 8;
      if (walkableStep(sx, sy, e)) return e;
    }
  } else {
    for (std::int32_t k = 1; k < 8; ++k) {
      std::int32_t e = d - k;
      if (e < 0) e += 8;
      if (walkableStep(sx, sy, e)) return e;
    }
  }
  return -1;
}

void SimplePathFinder::findPath(std::int32_t sx, std::int32_t sy, std::int32_t ex,
                                std::int32_t ey) {
  const ContextScope scope(*this);
  mPathPoint = 0;
  mPathList.clear();
  mPathList.emplace_back(static_cast<float>(sx), static_cast<float>(sy));
  std::int32_t d = getStepDirection(sx, sy, ex, ey);
  std::int32_t steps = 0;
  std::int32_t x = sx, y = sy;
  if (d >= 0) {
    while (x != ex || y != ey) {
      x = GridIndex::add(x, X_ADVANCE_AT[static_cast<std::size_t>(d)]);
      y = GridIndex::add(y, Y_ADVANCE_AT[static_cast<std::size_t>(d)]);
      mPathList.emplace_back(static_cast<float>(x), static_cast<float>(y));
      d = getStepDirection(x, y, ex, ey);
      ++steps;
      if (d < 0 || steps == kMaxSteps) break;
    }
  }
  mPathPoint = static_cast<std::int32_t>(mPathList.size()) - 1;
  if (steps == kMaxSteps) {
    mPathPoint = 0;
    mPathList.clear();
  }
}

}  // namespace PathFinder
