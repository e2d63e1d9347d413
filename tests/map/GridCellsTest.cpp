/*
 * Checks GridCells, a view over rows of cell values, against a simple model. Cells off the stated
 * grid are walkable, cells the rows hold are walkable unless they are Walk_Unable, and the rest go
 * to a context that records each question. The sample shapes have stated sizes that agree or
 * disagree with their rows. The tests narrow the view with `near` and compare single reads, the
 * `plain` answer and grouped neighbour reads.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "map/GridCells.h"
#include "map/IPathFinder.h"
#include "map/MapGridType.h"

namespace {

using PathFinder::GridCells;
using Rows = GridCells::Rows;
using Cell = std::pair<int, int>;

// Answers the cells GridCells passes on: the cell as the rows hold it would be, and a mark for
// cells the rows do not hold (a map raises for those).
class Context : public PathFinder::IPathFinder {
 public:
  bool isWalkable(std::int32_t x, std::int32_t y) override {
    asked.insert({x, y});
    // The answer alternates from cell to cell, so a fixed answer given in the context's place
    // would be noticed.
    return (x + y) % 2 == 0;
  }
  std::set<Cell> asked;
};

// The grid sizes are stated apart from the rows and may claim more or fewer cells than the rows
// hold.
struct Shape {
  const char* name;
  Rows rows;
  std::int32_t gridX, gridY;
};

// Values run through 0 to 3: column 2 of row 1 gives (14 + 3) % 4 = 1.
Rows pattern(int columns, int rows) {
  Rows out(static_cast<std::size_t>(rows),
           std::vector<std::int32_t>(static_cast<std::size_t>(columns)));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      out[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = (x * 7 + y * 3) % 4;
  return out;
}

std::vector<Shape> shapes() {
  std::vector<Shape> out;
  out.push_back({"as created", pattern(9, 7), 9, 7});
  Rows shortRow = pattern(9, 7);
  // Row 3 keeps columns 0 to 3, so columns 4 to 8 are on the grid but not held.
  shortRow[3].resize(4);
  out.push_back({"a row left short", shortRow, 9, 7});
  out.push_back({"gridX raised", pattern(9, 7), 12, 7});
  out.push_back({"gridY raised", pattern(9, 7), 9, 10});
  out.push_back({"sizes lowered", pattern(9, 7), 5, 4});
  out.push_back({"negative sizes", pattern(9, 7), -3, -1});
  out.push_back({"no rows", Rows{}, 4, 4});
  return out;
}

// What the map answers: off the grid free, else the cell unless it is Walk_Unable; cells the
// rows do not hold are the context's.
bool expected(const Shape& s, int x, int y, bool& asksContext) {
  asksContext = false;
  // The stated size is tested before the rows. With sizes 5 and 4, the cell 6,2 is free whatever
  // its row holds.
  if (x < 0 || y < 0 || x >= s.gridX || y >= s.gridY) return true;
  const auto row = static_cast<std::size_t>(y), column = static_cast<std::size_t>(x);
  if (row < s.rows.size() && column < s.rows[row].size())
    return s.rows[row][column] != MapGridType::Walk_Unable;
  asksContext = true;
  // This has to stay the same rule as the one in Context.
  return (x + y) % 2 == 0;
}

TEST(PathGridCellsTest, AnswersAsTheMapAndPassesOnlyCellsTheRowsDoNotHold) {
  for (const Shape& s : shapes()) {
    for (const std::int32_t reach : {-1, 0, 2, 50}) {
      SCOPED_TRACE(testing::Message() << s.name << ", reach " << reach);
      Context context;
      GridCells whole(s.rows, s.gridX, s.gridY, MapGridType::Walk_Unable, context);
      // reach -1: the view as lent, without near().
      const GridCells cells = reach < 0 ? whole : whole.near(3, reach);
      std::set<Cell> wantAsked;
      // The loops run past the grid and past the reach, so `near` must not change an answer
      // outside its own rows either.
      for (int y = -3; y < 14; ++y)
        for (int x = -3; x < 16; ++x) {
          bool asks = false;
          const bool want = expected(s, x, y, asks);
          EXPECT_EQ(cells.isWalkable(x, y), want) << x << "," << y;
          if (asks) wantAsked.insert({x, y});
        }
      EXPECT_EQ(context.asked, wantAsked);
    }
  }
}

TEST(PathGridCellsTest, PlainOnlyWhenNoCellInReachGoesToTheContext) {
  struct Case {
    const char* name;
    int shape;  // index into shapes()
    std::int32_t row, reach;
    bool plain;
  };
  // Reach counts rows on both sides. Around row 1 a reach of 2 takes in the short row 3, while
  // around row 0 a reach of 1 ends at row 1. With gridY raised, rows 7 to 9 are missing: row 5
  // with reach 2 meets row 7, row 2 with reach 2 stops at 4.
  const Case cases[] = {
      {"as created", 0, 3, 2, true},
      {"as created, reach past the rows", 0, 3, 100, true},
      {"short row in reach", 1, 1, 2, false},
      {"short row out of reach", 1, 0, 1, true},
      {"gridX raised: every row short", 2, 3, 1, false},
      {"gridY raised: missing rows in reach", 3, 5, 2, false},
      {"gridY raised: missing rows out of reach", 3, 2, 2, true},
      {"sizes lowered", 4, 3, 10, true},
      {"negative sizes: nothing on the grid", 5, 3, 10, true},
      {"no rows", 6, 1, 1, false},
      {"no rows, reach far below the grid", 6, -20, 5, true},
  };
  const std::vector<Shape> all = shapes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shape& s = all[static_cast<std::size_t>(c.shape)];
    Context context;
    const GridCells cells =
        GridCells(s.rows, s.gridX, s.gridY, MapGridType::Walk_Unable, context).near(c.row, c.reach);
    EXPECT_EQ(cells.plain(), c.plain);
    // A view that is not plain promises nothing further to check.
    if (!cells.plain()) continue;
    // Plain: no cell within reach reaches the context.
    for (int y = c.row - c.reach; y <= c.row + c.reach; ++y)
      for (int x = -3; x < 16; ++x) cells.isWalkable(x, y);
    EXPECT_TRUE(context.asked.empty());
  }
}

TEST(PathGridCellsTest, CellsAroundReadTogetherMatchOneByOne) {
  // The fixed seed gives the same grid on every run.
  std::mt19937 random(11);
  Rows rows(30, std::vector<std::int32_t>(40));
  for (auto& row : rows)
    for (auto& cell : row) cell = static_cast<std::int32_t>(random() % 4);
  rows[10].resize(45, MapGridType::Walk_Unable);  // a longer row changes nothing
  Context context;
  const GridCells cells = GridCells(rows, 40, 30, MapGridType::Walk_Unable, context).near(15, 12);
  int read = 0;
  for (int y = -2; y < 33; ++y)
    for (int x = -2; x < 43; ++x) {
      // Only where the rows hold every neighbour and the one left of them.
      const bool inside = x >= 2 && x <= 38 && y >= 4 && y <= 26;
      // Reach 12 around row 15 keeps rows 3 to 27, and the rows above and below narrow that to 4
      // to 26. Reading from x - 2 to x + 1 within 40 columns leaves 2 to 38.
      ASSERT_EQ(cells.readsAround(x, y), inside) << x << "," << y;
      if (!inside) continue;
      std::uint32_t around[3];
      cells.blockedAround(cells.rowOf(y), x, around[0], around[1], around[2]);
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const bool blocked =
              rows[static_cast<std::size_t>(y + dy)][static_cast<std::size_t>(x + dx)] ==
              MapGridType::Walk_Unable;
          // Each word holds one row, with bit 1 for x - 1, bit 2 for x and bit 3 for x + 1.
          EXPECT_EQ((around[dy + 1] >> (dx + 2) & 1u) != 0, blocked)
              << x << "," << y << " + " << dx << "," << dy;
        }
      ++read;
    }
  // 37 columns by 23 rows: the count shows that the comparison was not skipped.
  EXPECT_EQ(read, 37 * 23);
  // Within a reach: every cell of the square reads its neighbours.
  EXPECT_TRUE(cells.readsAround(20, 15, 11));
  // Reach 11 spans rows 4 to 26 and just fits, while 12 would need rows 3 and 27.
  EXPECT_FALSE(cells.readsAround(20, 15, 12));
  // Column 37 with reach 2 goes up to 39, one past the last column that can be read around.
  EXPECT_FALSE(cells.readsAround(37, 15, 2));
  EXPECT_TRUE(context.asked.empty());
}

}  // namespace
