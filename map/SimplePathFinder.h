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
  // The walk is written once over any cell source with isWalkable(x, y): the grid's rows when
  // the context lends them, else the context itself. Only SimplePathFinder.cpp instantiates
  // these.
  template <class Cells>
  void walk(Cells cells, std::int32_t sx, std::int32_t sy, std::int32_t ex, std::int32_t ey);
  // Next direction from s toward the target, or -1.
  template <class Cells>
  static std::int32_t getStepDirection(Cells cells, std::int32_t sx, std::int32_t sy,
                                       std::int32_t dx, std::int32_t dy);
  template <class Cells>
  static std::int32_t getStepCountOnLeft(Cells cells, std::int32_t sx, std::int32_t sy,
                                         std::int32_t dx, std::int32_t dy);
  template <class Cells>
  static std::int32_t getStepCountOnRight(Cells cells, std::int32_t sx, std::int32_t sy,
                                          std::int32_t dx, std::int32_t dy);
};

}  // namespace PathFinder
