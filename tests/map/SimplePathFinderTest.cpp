#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "map/IPathFinder.h"
#include "map/MapError.h"
#include "map/SimplePathFinder.h"
#include "tests/support/LogCapture.h"

namespace {

using PathFinder::PathFiner;
using PathFinder::SimplePathFinder;
using Cell = std::pair<int, int>;
using Points = std::vector<engine::Vector2>;

// Every cell is walkable except the listed ones; counts the questions asked.
class Blocked : public PathFinder::IPathFinder {
 public:
  explicit Blocked(std::set<Cell> cells = {}) : cells_(std::move(cells)) {}
  bool isWalkable(std::int32_t x, std::int32_t y) override {
    ++asked;
    return cells_.count({x, y}) == 0;
  }
  long asked = 0;

 private:
  std::set<Cell> cells_;
};

// Exposes the protected helpers of the base finder.
class OpenFinder : public SimplePathFinder {
 public:
  using SimplePathFinder::DoPath;
  using SimplePathFinder::getWalkablePoint;
  using SimplePathFinder::SimplePathFinder;
};

Points points(std::initializer_list<Cell> cells) {
  Points out;
  for (auto [x, y] : cells) out.emplace_back(static_cast<float>(x), static_cast<float>(y));
  return out;
}

Points straightRow(int columns) {
  Points out;
  for (int x = 0; x <= columns; ++x) out.emplace_back(static_cast<float>(x), 0.0f);
  return out;
}

TEST(PathDirectionTest, DirectionFollowsTheSignsOfTheOffset) {
  struct Case {
    int x1, y1, x2, y2, direction;
  };
  const Case cases[] = {
      {2, 2, 2, 2, 0},
      {2, 2, 2, 9, 0},
      {2, 2, 0, 5, 1},
      {2, 2, -7, 2, 2},
      {2, 2, 1, 1, 3},
      {2, 2, 2, -3, 4},
      {2, 2, 3, 0, 5},
      {2, 2, 5, 2, 6},
      {2, 2, 4, 4, 7},
      // Far-apart cells compare without overflowing.
      {INT_MIN, 0, INT_MAX, 0, 6},
      {INT_MAX, INT_MIN, INT_MIN, INT_MAX, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
    const int d = PathFiner::getDirection(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(d, c.direction);
    // The step of that direction points toward the target.
    const int sx = SimplePathFinder::X_ADVANCE_AT[static_cast<std::size_t>(d)];
    const int sy = SimplePathFinder::Y_ADVANCE_AT[static_cast<std::size_t>(d)];
    if (c.x1 != c.x2 || c.y1 != c.y2) {
      EXPECT_EQ(sx, (c.x2 > c.x1) - (c.x2 < c.x1));
      EXPECT_EQ(sy, (c.y2 > c.y1) - (c.y2 < c.y1));
    }
  }
}

struct WalkCase {
  const char* name;
  std::set<Cell> blocked;
  Cell from, to;
  Points path;
  int pathPoint;
};

TEST(SimplePathFinderTest, WorkedWalks) {
  const WalkCase cases[] = {
      {"diagonal run", {}, {0, 0}, {3, 3}, points({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), 3},
      {"one step", {}, {0, 0}, {1, 0}, points({{0, 0}, {1, 0}}), 1},
      {"same cell", {}, {4, 4}, {4, 4}, points({{4, 4}}), 0},
      // Both sides cost 8: a tie turns right (clockwise from the blocked direction).
      {"wall of three, tie goes right",
       {{2, 1}, {2, 2}, {2, 3}},
       {0, 2},
       {4, 2},
       points({{0, 2}, {1, 2}, {1, 1}, {2, 0}, {3, 1}, {4, 2}}),
       5},
      // Left costs 8, right 13: turns left.
      {"wall of four, left is shorter",
       {{2, 0}, {2, 1}, {2, 2}, {2, 3}},
       {0, 2},
       {4, 2},
       points({{0, 2}, {1, 2}, {1, 3}, {2, 4}, {3, 3}, {4, 2}}),
       5},
      {"walled in",
       {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}},
       {0, 0},
       {3, 0},
       points({{0, 0}}),
       0},
      // Diagonal steps test only the destination: this one squeezes between two blocks.
      {"diagonal between blocks",
       {{1, 0}, {0, 1}},
       {0, 0},
       {2, 2},
       points({{0, 0}, {1, 1}, {2, 2}}),
       2},
      {"98 steps kept", {}, {0, 0}, {98, 0}, straightRow(98), 98},
      {"99 steps dropped", {}, {0, 0}, {99, 0}, {}, 0},
      {"far target dropped", {}, {0, 0}, {0, 5000}, {}, 0},
      // Around a blocked target the walk circles until its step bound and is dropped.
      {"blocked target", {{2, 0}}, {0, 0}, {2, 0}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = std::make_shared<Blocked>(c.blocked);
    SimplePathFinder finder(grid);
    finder.findPath(c.from.first, c.from.second, c.to.first, c.to.second);
    EXPECT_EQ(finder.pathPoint(), c.path);
    EXPECT_EQ(finder.mPathPoint, c.pathPoint);
  }
}

TEST(SimplePathFinderTest, EachRequestIsBoundedAndReplacesTheLastPath) {
  // A long wall with the target behind it: both side walks hit their bound on every step.
  std::set<Cell> wall;
  for (int y = -200; y <= 200; ++y) wall.insert({5, y});
  auto grid = std::make_shared<Blocked>(wall);
  SimplePathFinder finder(grid);
  finder.findPath(0, 0, 10, 0);
  EXPECT_TRUE(finder.pathPoint().empty());
  EXPECT_EQ(finder.mPathPoint, 0);
  // 99 steps, each at most 1 + 2 * 100 + 8 questions.
  EXPECT_LE(grid->asked, 99L * (1 + 200 + 8) + 8);

  finder.findPath(0, 0, 2, 0);
  EXPECT_EQ(finder.pathPoint(), points({{0, 0}, {1, 0}, {2, 0}}));
}

TEST(SimplePathFinderTest, NextPointRepeatsTheFirstStepUntilTheCounterRunsOut) {
  auto grid = std::make_shared<Blocked>();
  SimplePathFinder finder(grid);
  EXPECT_EQ(finder.nextPathPoint(), engine::Vector2(-1, -1));  // nothing planned yet
  finder.findPath(0, 0, 3, 3);
  EXPECT_TRUE(finder.hasNextPathPoint());
  EXPECT_EQ(finder.nextPathPoint(), engine::Vector2(1, 1));
  EXPECT_EQ(finder.nextPathPoint(), engine::Vector2(1, 1));
  EXPECT_FALSE(finder.hasNextPathPoint());
  EXPECT_EQ(finder.nextPathPoint(), engine::Vector2(-1, -1));
  EXPECT_EQ(finder.mPathPoint, 1);
  EXPECT_EQ(finder.pathPoint().size(), 4u);  // the list is only counted down, not consumed
}

TEST(SimplePathFinderTest, WalksNearTheIntegerLimitsWrapInsteadOfTrapping) {
  auto grid = std::make_shared<Blocked>(std::set<Cell>{{INT_MAX, 0}});
  SimplePathFinder finder(grid);
  // The side walks step past INT_MAX; what matters is a bounded, defined answer.
  EXPECT_NO_THROW(finder.findPath(INT_MAX - 1, 0, INT_MAX, 0));
  EXPECT_LE(finder.pathPoint().size(), 99u);
}

TEST(SimplePathFinderTest, WithoutAContextTheFinderReportsIt) {
  lhtest::LogCapture log;
  SimplePathFinder finder;
  try {
    finder.findPath(0, 0, 3, 3);
    ADD_FAILURE() << "walked without a context";
  } catch (const MapError& e) {
    EXPECT_EQ(e.kind(), MapError::Kind::NoMap);
  }
  auto grid = std::make_shared<Blocked>();
  finder.context = grid;
  grid.reset();  // the context went away
  EXPECT_THROW(finder.findPath(0, 0, 3, 3), MapError);
  PathFiner base;
  EXPECT_NO_THROW(base.findPath(0, 0, 3, 3));  // the base finder plans nothing
  EXPECT_TRUE(base.pathPoint().empty());
}

struct EndCase {
  const char* name;
  std::set<Cell> blocked;
  Cell start, end;
  Cell walkable;           // getWalkablePoint
  std::vector<Cell> path;  // after DoPath; empty: the previous path stays
};

TEST(SimplePathFinderTest, BlockedEndsMoveAlongTheirColumnTowardTheStartRow) {
  const EndCase cases[] = {
      {"free end", {}, {0, 0}, {2, 3}, {2, 3}, {{0, 0}, {1, 1}, {2, 2}, {2, 3}}},
      {"end above, moved down",
       {{3, 4}, {3, 3}},
       {0, 0},
       {3, 4},
       {3, 2},
       {{0, 0}, {1, 1}, {2, 2}, {3, 2}}},
      {"end below, moved up", {{1, -3}}, {0, 0}, {1, -3}, {1, -2}, {{0, 0}, {1, -1}, {1, -2}}},
      // The search stops one row past the start's row; that cell is blocked too.
      {"whole column blocked", {{2, 2}, {2, 1}, {2, 0}, {2, -1}}, {0, 0}, {2, 2}, {2, -1}, {}},
      // The walkable cell found is the start itself: nothing to plan.
      {"lands on the start", {{0, 2}, {0, 1}}, {0, 0}, {0, 2}, {0, 0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto grid = std::make_shared<Blocked>(c.blocked);
    OpenFinder finder(grid);
    EXPECT_EQ(finder.getWalkablePoint(c.start.first, c.start.second, c.end.first, c.end.second),
              engine::Vector2(c.walkable.first, c.walkable.second));
    finder.mPathList = points({{9, 9}});  // a previous plan
    finder.mPathPoint = 7;
    finder.DoPath(
        engine::Vector2(c.start.first + 0.75f, c.start.second + 0.25f),
        // Truncation toward zero: a fraction away from zero stays in the cell.
        engine::Vector2(c.end.first + 0.5f, c.end.second + (c.end.second < 0 ? -0.9f : 0.9f)));
    if (c.path.empty()) {
      EXPECT_EQ(finder.pathPoint(), points({{9, 9}}));
      EXPECT_EQ(finder.mPathPoint, 7);
    } else {
      Points want;
      for (auto [x, y] : c.path) want.emplace_back(x, y);
      EXPECT_EQ(finder.pathPoint(), want);
    }
  }
}

}  // namespace
