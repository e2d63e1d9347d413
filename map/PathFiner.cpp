/*
 * Runs the steps that path finders share: DoPath truncates its points to cells, getWalkablePoint
 * settles the end cell, and the virtual findPath does the planning. Their cell questions go
 * through walkable, which uses the pointer a ContextScope holds or else locks the weak context for
 * that one call. Plan before calling nextPathPoint, which reads the list and counter the plan
 * left.
 */
#include "map/PathFiner.h"

#include "map/GridIndex.h"
#include "map/MapError.h"

namespace PathFinder {

engine::Vector2 PathFiner::nextPathPoint() {
  // With a counter of 2, one call returns a step and leaves 1, so the next returns (-1, -1).
  if (mPathPoint < 2 || mPathList.size() < 2) return {-1, -1};
  --mPathPoint;
  return mPathList[1];
}

void PathFiner::findPath(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

PathFiner::ContextScope::ContextScope(PathFiner& finder) : finder_(finder) {
  held_ = finder.context.lock();
  if (!held_) MapError::raise(MapError::Kind::NoMap, "path finder: no context to ask about cells");
  // Set only after the lock succeeds, so a missing context throws with active_ untouched.
  finder_.active_ = held_.get();
}

bool PathFiner::walkable(std::int32_t x, std::int32_t y) const {
  if (active_) return active_->isWalkable(x, y);
  auto ctx = context.lock();
  if (!ctx) MapError::raise(MapError::Kind::NoMap, "path finder: no context to ask about cells");
  return ctx->isWalkable(x, y);
}

engine::Vector2 PathFiner::getWalkablePoint(std::int32_t, std::int32_t sy, std::int32_t ex,
                                            std::int32_t ey) {
  if (walkable(ex, ey)) return {static_cast<float>(ex), static_cast<float>(ey)};
  std::int64_t y = ey;  // wide: the walk may step one row past an extreme start row
  if (y > sy) {
    // From blocked end row 5 with start row 3, this tests rows 4, 3 and 2, then gives up.
    while (y >= sy) {
      --y;
      if (walkable(ex, static_cast<std::int32_t>(y))) break;
    }
  } else {
    while (y <= sy) {
      ++y;
      if (walkable(ex, static_cast<std::int32_t>(y))) break;
    }
  }
  return {static_cast<float>(ex), static_cast<float>(y)};
}

void PathFiner::DoPath(engine::Vector2 startPoint, engine::Vector2 endPoint) {
  const std::int32_t sx = GridIndex::truncate(startPoint.x);
  const std::int32_t sy = GridIndex::truncate(startPoint.y);
  const engine::Vector2 end =
      getWalkablePoint(sx, sy, GridIndex::truncate(endPoint.x), GridIndex::truncate(endPoint.y));
  const std::int32_t ex = GridIndex::truncate(end.x);
  const std::int32_t ey = GridIndex::truncate(end.y);
  if (ex == sx && ey == sy) return;
  // The column walk can end on a blocked cell, so its result is tested again.
  if (walkable(ex, ey)) findPath(sx, sy, ex, ey);
}

}  // namespace PathFinder
