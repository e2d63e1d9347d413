#include "map/SimplePathFinder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstdlib>

#include "map/GridIndex.h"

namespace PathFinder {

namespace {

constexpr std::int32_t kMaxSteps = 99;      // a path that takes this many steps is dropped
constexpr std::int32_t kMaxSideWalk = 100;  // bound of one simulated walk around an obstacle
// No cell a request tests lies farther than this from its start: 99 steps, then a side walk.
constexpr std::int32_t kReach = kMaxSteps + kMaxSideWalk + 1;

// The context asked about every cell, for contexts that lend no rows.
class AskedCells {
 public:
  explicit AskedCells(IPathFinder& context) : context_(context) {}
  bool isWalkable(std::int32_t x, std::int32_t y) const { return context_.isWalkable(x, y); }

 private:
  IPathFinder& context_;
};

// The step of direction d, for d in -8..15: the low three bits are d modulo 8 for negative d
// too, which is the turn a side walk makes past 7 or below 0.
std::size_t stepOf(std::int32_t d) { return static_cast<std::size_t>(d & 7); }

template <class Cells>
bool walkableStep(Cells cells, std::int32_t x, std::int32_t y, std::int32_t d) {
  return cells.isWalkable(GridIndex::add(x, SimplePathFinder::X_ADVANCE_AT[stepOf(d)]),
                          GridIndex::add(y, SimplePathFinder::Y_ADVANCE_AT[stepOf(d)]));
}

// Cell sources that can read the eight cells around a cell at once (GridCells).
template <class Cells>
concept ReadsAround = requires(const Cells& cells, std::uint32_t& bits) {
  { cells.plain() } -> std::same_as<bool>;
  { cells.readsAround(0, 0) } -> std::same_as<bool>;
  { cells.readsAround(0, 0, 0) } -> std::same_as<bool>;
  cells.blockedAround(cells.rowOf(0), 0, bits, bits, bits);
};

// Direction bits of the cells around a cell: kAround<Turn>[row][mask] for the row masks of
// GridCells::blockedAround (row 0 below, 1 at, 2 above; bit i + 1 for column x - 1 + i).
// Direction k is bit k for a walk turning left (Turn 1) and bit 7 - k for one turning right,
// so that either walk turns toward the higher bits.
template <std::int32_t Turn>
constexpr std::array<std::array<std::uint8_t, 16>, 3> directionBits() {
  std::array<std::array<std::uint8_t, 16>, 3> out{};
  for (std::size_t row = 0; row < 3; ++row)
    for (std::uint32_t mask = 0; mask < 16; ++mask)
      for (std::uint32_t k = 0; k < 8; ++k) {
        const auto dy = SimplePathFinder::Y_ADVANCE_AT[k], dx = SimplePathFinder::X_ADVANCE_AT[k];
        if (static_cast<std::size_t>(dy + 1) == row && (mask >> (dx + 2) & 1u))
          out[row][mask] = static_cast<std::uint8_t>(out[row][mask] | 1u << (Turn > 0 ? k : 7 - k));
      }
  return out;
}
template <std::int32_t Turn>
constexpr auto kAround = directionBits<Turn>();

// Whether a neighbour of (x, y) is the target: then a test may end the walk on its own.
bool besideTarget(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
  return static_cast<std::uint32_t>(GridIndex::add(GridIndex::add(dx, -x), 1)) <= 2u &&
         static_cast<std::uint32_t>(GridIndex::add(GridIndex::add(dy, -y), 1)) <= 2u;
}

// A side walk in progress: where it stands, its direction index and its tests so far.
struct Walker {
  std::int32_t x, y, d, count;
};

// All the tests of a side walk at one cell, taken together: the cells around it are read at
// once and none of them is the target (the caller makes sure). The tests turn from d until a
// neighbour is free, or until d reaches the stuck index; each one counts, as testing one cell
// at a time would. Returns true after a move, or false with the walk's result in `result`.
// Inlined into the loops of the walks, so that the walker stays in registers.
template <std::int32_t Turn>
[[gnu::always_inline]] inline bool turnAt(const GridCells& cells,
                                          const std::vector<std::int32_t>* row, Walker& w,
                                          std::int32_t dx, std::int32_t dy, std::int32_t& result) {
  constexpr std::int32_t kStuck = Turn > 0 ? 16 : -9;
  std::uint32_t below, at, above;
  cells.blockedAround(row, w.x, below, at, above);
  const std::uint32_t free =
      ~static_cast<std::uint32_t>(kAround<Turn>[0][below] | kAround<Turn>[1][at] |
                                  kAround<Turn>[2][above]) &
      0xFFu;
  // Bit j: the (j + 1)th test finds a free cell.
  const std::uint32_t from = static_cast<std::uint32_t>(Turn > 0 ? (w.d & 7) : 7 - (w.d & 7));
  const std::uint32_t ahead = (free | free << 8) >> from;
  // Counted by a loop rather than a bit scan, so that the move is predicted and the next
  // cell's reads need not wait for these.
  if (ahead != 0) {
    std::int32_t j = 0;
    while (!(ahead >> j & 1u)) ++j;
    w.count += j + 1;
    if (w.count >= kMaxSideWalk) {
      result = kMaxSideWalk;
      return false;
    }
    const std::size_t k = stepOf(w.d + Turn * j);
    w.x += SimplePathFinder::X_ADVANCE_AT[k];  // inside the grid: no wrap
    w.y += SimplePathFinder::Y_ADVANCE_AT[k];
    w.d = PathFiner::getDirection(w.x, w.y, dx, dy);
    return true;
  }
  // No free neighbour. A turn starts after a move or at the walk's start, with d in 0..7, so
  // the stuck index is at least nine tests away: a free neighbour would have come first.
  const std::int32_t stuckAt = (kStuck - w.d) * Turn;  // the test on which d reaches kStuck
  // Stuck, unless the bound comes first (stuck wins on the same test).
  result = w.count + stuckAt - 1 >= kMaxSideWalk ? kMaxSideWalk : SimplePathFinder::MAX_VALUE;
  return false;
}

// One test, the way the walk is written: the cell a step in direction d away.
template <std::int32_t Turn, class Cells>
bool testOnce(Cells cells, Walker& w, std::int32_t dx, std::int32_t dy, std::int32_t& result) {
  constexpr std::int32_t kStuck = Turn > 0 ? 16 : -9;
  const std::int32_t nx = GridIndex::add(w.x, SimplePathFinder::X_ADVANCE_AT[stepOf(w.d)]);
  const std::int32_t ny = GridIndex::add(w.y, SimplePathFinder::Y_ADVANCE_AT[stepOf(w.d)]);
  if (cells.isWalkable(nx, ny)) {
    w.x = nx;
    w.y = ny;
    w.d = PathFiner::getDirection(nx, ny, dx, dy);
  } else if ((w.d += Turn) == kStuck) {
    result = SimplePathFinder::MAX_VALUE;
    return false;
  }
  if (++w.count == kMaxSideWalk || (nx == dx && ny == dy)) {
    result = w.count;
    return false;
  }
  return true;
}

// One test kept out of line, out of the registers of the turns that call it; the walker goes
// by value so that the caller's stays in registers.
struct Tested {
  Walker w;
  std::int32_t result;
  bool on;
};
template <std::int32_t Turn, class Cells>
[[gnu::noinline]] Tested testOnceAside(Cells cells, Walker w, std::int32_t dx, std::int32_t dy) {
  Tested out{w, 0, false};
  out.on = testOnce<Turn>(cells, out.w, dx, dy, out.result);
  return out;
}

// The next tests of a side walk: all of them at the walker's cell when the cells around it
// can be read at once and none is the target, else one. Open: the cells around every cell
// the walk can reach can be read at once (see walkRowsHeld), and `row`, stepped along, is the
// walker's row. Far: the target is out of the walk's reach, so no cell is beside it. False,
// with `result`, once the walk ends.
template <std::int32_t Turn, bool Open, bool Far, class Cells>
[[gnu::always_inline]] inline bool advance(Cells cells, Walker& w,
                                           const std::vector<std::int32_t>*& row, std::int32_t dx,
                                           std::int32_t dy, std::int32_t& result) {
  if constexpr (ReadsAround<Cells>) {
    if constexpr (Open) {
      const std::int32_t y = w.y;
      if (Far || !besideTarget(w.x, w.y, dx, dy)) {
        if (!turnAt<Turn>(cells, row, w, dx, dy, result)) return false;
      } else {
        const Tested t = testOnceAside<Turn>(cells, w, dx, dy);
        w = t.w;
        if (!t.on) {
          result = t.result;
          return false;
        }
      }
      row += w.y - y;
      return true;
    } else {
      if ((Far || !besideTarget(w.x, w.y, dx, dy)) && cells.readsAround(w.x, w.y))
        return turnAt<Turn>(cells, cells.rowOf(w.y), w, dx, dy, result);
    }
  }
  return testOnce<Turn>(cells, w, dx, dy, result);
}

// Whether (dx, dy) lies beyond the reach of a walk from (sx, sy): it moves at most
// kMaxSideWalk cells, so no cell it stands on is then beside the target.
bool outOfReach(std::int32_t sx, std::int32_t sy, std::int32_t dx, std::int32_t dy) {
  return std::max(std::abs(std::int64_t{dx} - sx), std::abs(std::int64_t{dy} - sy)) >
         kMaxSideWalk + 1;
}

// One simulated walk around an obstacle toward (dx, dy), from (sx, sy). Turn 1 keeps the
// obstacle on the left: a blocked test turns d up, and the walk is stuck once d reaches 16.
// Turn -1 keeps it on the right: d turns down and is stuck at -9. Every test counts; the walk
// ends after kMaxSideWalk tests or on a test of the target cell.
// Out of line, like bothWalks: each loop gets the registers to itself.
template <std::int32_t Turn, bool Far, class Cells>
[[gnu::noinline]] std::int32_t walkFrom(Cells cells, std::int32_t sx, std::int32_t sy,
                                        std::int32_t dx, std::int32_t dy) {
  Walker w{sx, sy, PathFiner::getDirection(sx, sy, dx, dy), 0};
  const std::vector<std::int32_t>* row = nullptr;  // for open walks only
  std::int32_t result = 0;
  while (advance<Turn, false, Far>(cells, w, row, dx, dy, result)) {
  }
  return result;
}

template <std::int32_t Turn, class Cells>
std::int32_t sideWalk(Cells cells, std::int32_t sx, std::int32_t sy, std::int32_t dx,
                      std::int32_t dy) {
  if (dx == -1 && dy == -1) return 0;
  if constexpr (ReadsAround<Cells>) {
    if (outOfReach(sx, sy, dx, dy)) return walkFrom<Turn, true>(cells, sx, sy, dx, dy);
  }
  return walkFrom<Turn, false>(cells, sx, sy, dx, dy);
}

// Whether every cell within a walk's reach reads the cells around it at once.
bool walkRowsHeld(const GridCells& cells, std::int32_t sx, std::int32_t sy) {
  return cells.readsAround(sx, sy, kMaxSideWalk);
}

// Both side walks on open ground, a turn of each in turn: they do not depend on each other, so
// the processor overlaps them.
template <bool Far>
[[gnu::noinline]] void bothWalks(const GridCells& cells, std::int32_t sx, std::int32_t sy,
                                 std::int32_t dx, std::int32_t dy, std::int32_t& left,
                                 std::int32_t& right) {
  const std::int32_t d = PathFiner::getDirection(sx, sy, dx, dy);
  Walker l{sx, sy, d, 0}, r{sx, sy, d, 0};
  const std::vector<std::int32_t>* rowL = cells.rowOf(sy);
  const std::vector<std::int32_t>* rowR = rowL;
  bool leftOn = true, rightOn = true;
  while (leftOn && rightOn) {
    leftOn = advance<1, true, Far>(cells, l, rowL, dx, dy, left);
    rightOn = advance<-1, true, Far>(cells, r, rowR, dx, dy, right);
  }
  while (leftOn) leftOn = advance<1, true, Far>(cells, l, rowL, dx, dy, left);
  while (rightOn) rightOn = advance<-1, true, Far>(cells, r, rowR, dx, dy, right);
}

// Both side walks from (sx, sy) together, on open ground (walkRowsHeld) and where the order of
// the cell tests cannot matter: every answer is a plain read without effects
// (GridCells::plain). False, with nothing set, otherwise: then the walks run one after the
// other, each cell asked in the order the walk is written. (Off open ground, two walkers with
// their checks do not fit the registers, and interleaving them is slower than not.)
template <class Cells>
bool sideWalksTogether(Cells cells, std::int32_t sx, std::int32_t sy, std::int32_t dx,
                       std::int32_t dy, std::int32_t& left, std::int32_t& right) {
  if constexpr (ReadsAround<Cells>) {
    if ((dx == -1 && dy == -1) || !cells.plain() || !walkRowsHeld(cells, sx, sy)) return false;
    if (outOfReach(sx, sy, dx, dy)) {
      bothWalks<true>(cells, sx, sy, dx, dy, left, right);
    } else {
      bothWalks<false>(cells, sx, sy, dx, dy, left, right);
    }
    return true;
  } else {
    (void)cells, (void)sx, (void)sy, (void)dx, (void)dy, (void)left, (void)right;
    return false;
  }
}

}  // namespace

template <class Cells>
std::int32_t SimplePathFinder::getStepCountOnLeft(Cells cells, std::int32_t sx, std::int32_t sy,
                                                  std::int32_t dx, std::int32_t dy) {
  return sideWalk<1>(cells, sx, sy, dx, dy);
}

template <class Cells>
std::int32_t SimplePathFinder::getStepCountOnRight(Cells cells, std::int32_t sx, std::int32_t sy,
                                                   std::int32_t dx, std::int32_t dy) {
  return sideWalk<-1>(cells, sx, sy, dx, dy);
}

template <class Cells>
std::int32_t SimplePathFinder::getStepDirection(Cells cells, std::int32_t sx, std::int32_t sy,
                                                std::int32_t dx, std::int32_t dy) {
  const std::int32_t d = getDirection(sx, sy, dx, dy);
  if (walkableStep(cells, sx, sy, d)) return d;
  std::int32_t left = 0, right = 0;
  if (!sideWalksTogether(cells, sx, sy, dx, dy, left, right)) {
    left = getStepCountOnLeft(cells, sx, sy, dx, dy);
    right = getStepCountOnRight(cells, sx, sy, dx, dy);
  }
  if (left == MAX_VALUE && right == MAX_VALUE) return -1;
  if (left < right) {
    for (std::int32_t k = 0; k < 8; ++k) {
      const std::int32_t e = (d + k) % 8;
      if (walkableStep(cells, sx, sy, e)) return e;
    }
  } else {
    for (std::int32_t k = 1; k < 8; ++k) {
      std::int32_t e = d - k;
      if (e < 0) e += 8;
      if (walkableStep(cells, sx, sy, e)) return e;
    }
  }
  return -1;
}

template <class Cells>
void SimplePathFinder::walk(Cells cells, std::int32_t sx, std::int32_t sy, std::int32_t ex,
                            std::int32_t ey) {
  mPathPoint = 0;
  mPathList.clear();
  // Room for the longest path kept, so that no step of a request allocates.
  mPathList.reserve(kMaxSteps + 1);
  mPathList.emplace_back(static_cast<float>(sx), static_cast<float>(sy));
  std::int32_t d = getStepDirection(cells, sx, sy, ex, ey);
  std::int32_t steps = 0;
  std::int32_t x = sx, y = sy;
  if (d >= 0) {
    while (x != ex || y != ey) {
      x = GridIndex::add(x, X_ADVANCE_AT[static_cast<std::size_t>(d)]);
      y = GridIndex::add(y, Y_ADVANCE_AT[static_cast<std::size_t>(d)]);
      mPathList.emplace_back(static_cast<float>(x), static_cast<float>(y));
      d = getStepDirection(cells, x, y, ex, ey);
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

void SimplePathFinder::findPath(std::int32_t sx, std::int32_t sy, std::int32_t ex,
                                std::int32_t ey) {
  const ContextScope scope(*this);
  if (const std::optional<GridCells> rows = scope.context().gridCells()) {
    walk(rows->near(sy, kReach), sx, sy, ex, ey);
  } else {
    walk(AskedCells(scope.context()), sx, sy, ex, ey);
  }
}

}  // namespace PathFinder
