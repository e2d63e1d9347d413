#pragma once

#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PathFinder {

class IPathFinder;

// A grid map's rows as a path walk reads them, lent by a context for one request so that a
// cell test is a read instead of a call. The answers are the context's own: a cell outside
// gridX x gridY may be entered, one inside may unless it holds `blocked`. A cell inside the
// sizes that the rows do not hold (the sizes were changed without new rows) is passed to the
// context, whose answer, or failure, stands.
//
// A plain view, copied into the walk so that its fields stay in registers: the rows and the
// context must outlive the request, and nothing changes them while it runs.
class GridCells {
 public:
  using Rows = std::vector<std::vector<std::int32_t>>;

  GridCells(const Rows& rows, std::int32_t gridX, std::int32_t gridY, std::int32_t blocked,
            IPathFinder& context);

  // The same view, reading the rows within `reach` of `row` straight off, without checking
  // their lengths, when every one of them holds gridX cells (checked here, once). The answers
  // do not change; cells elsewhere take the checked way.
  GridCells near(std::int32_t row, std::int32_t reach) const;

  bool isWalkable(std::int32_t x, std::int32_t y) const {
    // One unsigned comparison per axis: below the range wraps to a large value.
    const auto column = static_cast<std::uint32_t>(x);
    const auto row = static_cast<std::uint32_t>(y) - checkedFrom_;
    if (column < columns_ && row < checkedRows_) return checked_[row].data()[column] != blocked_;
    if (x < 0 || y < 0 || x >= gridX_ || y >= gridY_) return true;
    return checkedRead(*this, x, y);
  }

  // Whether every cell within the reach given to near is answered without the context: a
  // straight read or off the grid. Such answers have no effects, so they may be read in any
  // order and more than once.
  bool plain() const { return plain_; }

  // Whether blockedAround may be asked about (x, y): its eight neighbours are straight reads.
  bool readsAround(std::int32_t x, std::int32_t y) const {
    return static_cast<std::uint32_t>(x) - 2u < innerColumns_ &&
           static_cast<std::uint32_t>(y) - checkedFrom_ - 1u < innerRows_;
  }
  // Whether readsAround holds for every cell within `reach` of (x, y).
  bool readsAround(std::int32_t x, std::int32_t y, std::int32_t reach) const;

  // Row y of a cell where readsAround holds. A walk moving a step at a time may keep it and
  // step it with the cell: the rows are contiguous.
  const std::vector<std::int32_t>* rowOf(std::int32_t y) const {
    return checked_ + (static_cast<std::uint32_t>(y) - checkedFrom_);
  }

  // The cells around column x of `row` (rowOf a cell where readsAround holds) that hold
  // `blocked`, one mask per row: bit i + 1 for column x - 1 + i (bit 0 means nothing; bit 2
  // of `at` is the cell itself).
  void blockedAround(const std::vector<std::int32_t>* row, std::int32_t x, std::uint32_t& below,
                     std::uint32_t& at, std::uint32_t& above) const {
    const auto c = static_cast<std::size_t>(x);
    below = blockedOf(row[-1].data() + c);
    at = blockedOf(row[0].data() + c);
    above = blockedOf(row[1].data() + c);
  }

 private:
  // Cells c[-1], c[0], c[1] holding `blocked`, as bits 1..3 (bit 0 means nothing).
  std::uint32_t blockedOf(const std::int32_t* c) const {
#if defined(__SSE2__)
    // One compare for c[-2] .. c[1]; readsAround keeps c[-2] inside the row.
    const __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c - 2));
    const __m128i hit = _mm_cmpeq_epi32(cells, _mm_set1_epi32(blocked_));
    return static_cast<std::uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(hit)));
#else
    return static_cast<std::uint32_t>(c[-1] == blocked_) << 1 |
           static_cast<std::uint32_t>(c[0] == blocked_) << 2 |
           static_cast<std::uint32_t>(c[1] == blocked_) << 3;
#endif
  }

  // A cell of the grid off the checked rows. Static, out of line and given a copy, so that
  // the view itself never escapes the walk.
  [[gnu::noinline]] static bool checkedRead(GridCells cells, std::int32_t x, std::int32_t y);

  const std::vector<std::int32_t>* rows_;
  std::uint32_t heldRows_;  // rows both inside gridY and present
  std::int32_t gridX_, gridY_;
  std::uint32_t columns_;  // gridX, 0 when negative
  std::int32_t blocked_;
  IPathFinder* context_;
  // Rows checkedFrom_ .. checkedFrom_ + checkedRows_ - 1 hold at least gridX cells each.
  const std::vector<std::int32_t>* checked_;
  std::uint32_t checkedFrom_ = 0, checkedRows_ = 0;
  // How many columns (from 2) and checked rows (from the second) readsAround accepts.
  std::uint32_t innerColumns_ = 0, innerRows_ = 0;
  bool plain_ = false;
};

}  // namespace PathFinder
