#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Values.h"
#include "map/IPathFinder.h"

namespace PathFinder {

// Base of the path finders: holds the context asked about cells, the last path (cells as
// whole-number points, the start first) and the counter nextPathPoint() runs down.
class PathFiner {
 public:
  PathFiner() = default;
  explicit PathFiner(std::weak_ptr<IPathFinder> ctx) : context(std::move(ctx)) {}
  virtual ~PathFiner() = default;

  std::weak_ptr<IPathFinder> context;
  std::vector<engine::Vector2> mPathList;
  std::int32_t mPathPoint = 0;

  // The direction (index into the step tables) whose step is (sign(x2-x1), sign(y2-y1)):
  // 0 up, then 45 degrees counter-clockwise per index; 0 for equal cells.
  // Inline: the side walks ask for it after every move.
  static std::int32_t getDirection(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                   std::int32_t y2) {
    // Compared, not subtracted: far-apart cells must not overflow.
    if (x2 == x1) return y2 < y1 ? 4 : 0;
    if (x2 < x1) return y2 > y1 ? 1 : (y2 == y1 ? 2 : 3);
    return y2 < y1 ? 5 : (y2 == y1 ? 6 : 7);
  }

  const std::vector<engine::Vector2>& pathPoint() const { return mPathList; }
  // (-1, -1) while the counter is below 2; otherwise counts down and returns the first step
  // after the start (the same point on every call: callers plan again after each step).
  engine::Vector2 nextPathPoint();
  // Whether nextPathPoint() would give a step rather than (-1, -1).
  bool hasNextPathPoint() const { return mPathPoint >= 2; }

  // Fills mPathList and mPathPoint; the base finder does nothing.
  virtual void findPath(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey);

 protected:
  // The end cell if walkable, else the first walkable cell found moving it along its column
  // toward the start's row (at most one row past it); may still be blocked. sx is unused.
  engine::Vector2 getWalkablePoint(std::int32_t sx, std::int32_t sy, std::int32_t ex,
                                   std::int32_t ey);
  // findPath toward the walkable cell nearest endPoint on its column, unless that is the
  // start or still blocked.
  void DoPath(engine::Vector2 startPoint, engine::Vector2 endPoint);
  // Asks the context; MapError(NoMap) when it is gone.
  bool walkable(std::int32_t x, std::int32_t y) const;

  // Holds the context for the length of one request, so that each question is a plain call.
  class ContextScope {
   public:
    explicit ContextScope(PathFiner& finder);
    ~ContextScope() { finder_.active_ = nullptr; }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

    IPathFinder& context() const { return *held_; }

   private:
    PathFiner& finder_;
    std::shared_ptr<IPathFinder> held_;
  };

 private:
  IPathFinder* active_ = nullptr;  // set while a ContextScope holds the context
};

}  // namespace PathFinder
