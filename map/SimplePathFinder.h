#pragma once

#include <array>
#include <cstdint>

#include "map/PathFiner.h"

namespace PathFinder {

// A bounded greedy walker: steps in eight directions toward the target; where the next cell is
// blocked it simulates following the obstacle on the left and on the right and turns toward
// the cheaper side (a tie goes right). A path longer than 98 steps is discarded; a stuck walk
// keeps its partial path. No search structures are allocated.
class SimplePathFinder : public PathFiner {
 public:
  // Step of direction d: (X_ADVANCE_AT[d], Y_ADVANCE_AT[d]), columns right and rows up.
  static constexpr std::array<std::int32_t, 8> X_ADVANCE_AT = {0, -1, -1, -1, 0, 1, 1, 1};
  static constexpr std::array<std::int32_t, 8> Y_ADVANCE_AT = {1, 1, 0, -1, -1, -1, 0, 1};
  // Cost of a side on which the simulated walk got stuck.
  static constexpr std::int32_t MAX_VALUE = 9999;

  using PathFiner::PathFiner;

  void findPath(std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey) override;

 private:
  // Next direction from s toward the target, or -1.
  std::int32_t getStepDirection(std::int32_t sx, std::int32_t sy, std::int32_t dx, std::int32_t dy);
  std::int32_t getStepCountOnLeft(std::int32_t sx, std::int32_t sy, std::int32_t dx,
                                  std::int32_t dy);
  std::int32_t getStepCountOnRight(std::int32_t sx, std::int32_t sy, std::int32_t dx,
                                   std::int32_t dy);
  bool walkableStep(std::int32_t x, std::int32_t y, std::int32_t direction) const;
};

}  // namespace PathFinder
