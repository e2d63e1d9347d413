/*
 * Exercises MapInfo, a ground grid that is filled by script calls, by a JSON layout or from a
 * scene. Cells are stored row first as gridInfo[y][x], while the flat index in layouts and in the
 * shelter and water lists runs down columns, index = y + x * gridY, so the two conventions have to
 * stay matched. The tests go from coordinate arithmetic through cell access and surround searches
 * to layout loading, where they pin down what a refused layout leaves behind. Failures surface as
 * a MapError with a kind, and several tests also expect its message in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "map/GridRows.h"
#include "map/MapComponents.h"
#include "map/MapError.h"
#include "map/MapGridType.h"
#include "map/MapInfo.h"
#include "map/MapInfo2D.h"
#include "map/SceneInfo.h"
#include "tests/map/MapFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using maptest::MapTest;
using Cells = std::vector<std::vector<std::int32_t>>;

// 4 columns x 3 rows of edge 2 at (10, 20); index = y + x * 3.
const char* kLayout = R"({
  "name": "forest",
  "enableBrokens": ["1", "2"],
  "scenePos": ["3"],
  "unableGrids": ["1", "4", "10"],
  "grassGrids": ["4", "6"],
  "shelters": ["2", "5", "2"],
  "waters": ["11", "-1", "100"],
  "grasses": ["7"],
  "mapGridX": "4",
  "mapGridY": "3",
  "mapGridSize": "2",
  "mapOffsetX": "10",
  "mapOffsetY": "20.5",
  "cameraParams": "zoom=2"
})";

// Builds a minimal layout with the offsets fixed at 1 and 2, so a loaded map sits at (1, 0, 2).
// Numbers go in as quoted text because the loader refuses a bare JSON number. extra lands just
// before the closing brace and has to begin with its own comma.
std::string layout(const std::string& gridX, const std::string& gridY, const std::string& size,
                   const std::string& extra = "") {
  return R"({"mapGridX": ")" + gridX + R"(", "mapGridY": ")" + gridY + R"(", "mapGridSize": ")" +
         size + R"(", "mapOffsetX": "1", "mapOffsetY": "2")" + extra + "}";
}

// The 3 x 3 grid of zeros is expected without a call to Create or NewCreate here; tests below rely
// on that when they write cells straight after newMap().
TEST_F(MapTest, NewComponentHasTheDocumentedDefaultsAndAnEmptyGrid) {
  auto map = newMap();
  EXPECT_EQ(map->gridX, 3);
  EXPECT_EQ(map->gridY, 3);
  EXPECT_FLOAT_EQ(map->gridSize, 2.0f);
  EXPECT_TRUE(map->isEditor);
  EXPECT_FALSE(map->showShelters);
  EXPECT_FALSE(map->showWaters);
  EXPECT_EQ(map->gridColor, (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(map->unableColor, (engine::Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(map->grassColor, (engine::Color{0, 1, 0, 0.6f}));
  EXPECT_EQ(map->gridInfo, Cells(3, std::vector<std::int32_t>(3, 0)));
  EXPECT_TRUE(map->shelters.empty());
  EXPECT_TRUE(map->waters.empty());
  EXPECT_TRUE(map->mapInfoCfg.empty());
}

// A cell is (world - origin) / gridSize with the fraction cut off, not floored. For x = 9 that is
// (9 - 10) / 2 = -0.5, cell 0; for x = 7.9 it is -1.05, cell -1. Column 0 therefore collects
// points from just above 8 up to 12, twice the width of its neighbours.
TEST_F(MapTest, WorldAndCellConversionsTruncateTowardZeroAroundTheOrigin) {
  auto map = newMap();
  map->transform()->setPosition({10, 5, 20});
  // Cell centres: edge 2, so column 0 spans 10..12.
  EXPECT_FLOAT_EQ(map->getWorldXByGridX(0), 11.0f);
  EXPECT_FLOAT_EQ(map->getWorldXByGridX(2), 15.0f);
  EXPECT_FLOAT_EQ(map->getWorldXByGridX(-1), 9.0f);
  EXPECT_FLOAT_EQ(map->getWorldZByGridY(1), 23.0f);

  struct Case {
    float world;
    std::int32_t cell;
  };
  const Case xs[] = {{10.0f, 0}, {11.99f, 0}, {12.0f, 1}, {15.5f, 2},  {9.0f, 0},
                     {8.01f, 0}, {7.9f, -1},  {5.0f, -2}, {200.0f, 95}};
  for (const auto& c : xs) {
    SCOPED_TRACE(c.world);
    EXPECT_EQ(map->getGridXByWorldX(c.world), c.cell);
    // The origin lies 10 further along z than along x, so shifting the point by 10 lets the same
    // table check both axes.
    EXPECT_EQ(map->getGridYByWorldZ(c.world + 10.0f), c.cell);
  }
  // A point between one cell and zero below the origin lands in cell 0 and is on the map;
  // more than one cell below it is off the map.
  EXPECT_EQ(map->getGridInfoByWorldXZ(9.0f, 19.5f), MapGridType::Walk_Able);
  EXPECT_EQ(map->getGridInfoByWorldXZ(7.9f, 21.0f), -1);
  EXPECT_EQ(map->getIndexByWorldXZ(15.5f, 23.0f), 1 + 2 * 3);
  // No bounds check: a point far out still gives an index.
  EXPECT_EQ(map->getIndexByWorldXZ(5.0f, 21.0f), 0 + -2 * 3);
}

// Converting a NaN or an out-of-range float to an integer is undefined in C++, so these cases have
// to be settled before the cast: NaN and huge negatives become INT32_MIN, huge positives
// INT32_MAX. Both ends fall outside the 3 x 3 grid, so the cell lookup answers -1.
TEST_F(MapTest, NonFiniteAndHugeWorldPointsGiveCellsOffTheMap) {
  auto map = newMap();
  EXPECT_EQ(map->getGridXByWorldX(std::numeric_limits<float>::quiet_NaN()), INT32_MIN);
  EXPECT_EQ(map->getGridXByWorldX(1e30f), INT32_MAX);
  EXPECT_EQ(map->getGridXByWorldX(-1e30f), INT32_MIN);
  EXPECT_EQ(map->getGridInfoByWorldXZ(std::numeric_limits<float>::infinity(), 0), -1);
}

// With gridY = 3, index 7 splits into column 7 / 3 = 2 and row 7 % 3 = 1. Integer division
// truncates, so -4 gives (-1, -1) but -2 gives (0, -2): a negative index can still yield a valid
// column, and the row has to be tested as well.
TEST_F(MapTest, IndexArithmeticIsColumnMajorAndTruncatesNegativeIndices) {
  auto map = newMap();
  EXPECT_EQ(map->getGridXByIndex(7), 2);
  EXPECT_EQ(map->getGridYByIndex(7), 1);
  EXPECT_EQ(map->getIndexByGridYX(1, 2), 7);
  EXPECT_EQ(map->getGridXByIndex(-4), -1);
  EXPECT_EQ(map->getGridYByIndex(-4), -1);
  EXPECT_EQ(map->getGridXByIndex(-2), 0);
  EXPECT_EQ(map->getGridYByIndex(-2), -2);
  // Both splits divide by gridY, and integer division by zero is undefined, so a zero must become
  // a MapError before the division happens.
  map->gridY = 0;
  lhtest::LogCapture log;
  EXPECT_THROW(map->getGridXByIndex(4), MapError);
  EXPECT_THROW(map->getGridYByIndex(4), MapError);
}

// A read outside the grid returns -1, which differs from the cell values 0, 1 and 2, and a write
// outside is dropped without an exception. The INT32_MIN and INT32_MAX pair catches bounds
// arithmetic that would overflow.
TEST_F(MapTest, CellReadsAndWritesOutsideTheGridChangeNothing) {
  auto map = newMap();
  map->setGridInfo(1, 2, MapGridType::Walk_Unable);
  // Arguments come as (x, y) but storage is row first, so cell (1, 2) is found at gridInfo[2][1].
  EXPECT_EQ(map->gridInfo[2][1], MapGridType::Walk_Unable);
  EXPECT_EQ(map->getGridInfo(1, 2), MapGridType::Walk_Unable);
  const Cells before = map->gridInfo;
  const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {INT32_MIN, INT32_MAX}};
  for (auto [x, y] : outside) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EXPECT_EQ(map->getGridInfo(x, y), -1);
    EXPECT_NO_THROW(map->setGridInfo(x, y, MapGridType::Grass));
  }
  EXPECT_EQ(map->gridInfo, before);
}

// gridX and gridY are plain fields that can drift from the rows held in gridInfo. With gridX = 5,
// cell (4, 1) is within the fields although the row ends after 3 cells, so the real row length has
// to be tested too and raises a Grid error. Cell (1, 1) still exists and stays readable.
TEST_F(MapTest, ResizingWithoutCreateIsReportedInsteadOfReadingPastTheRows) {
  auto map = newMap();
  lhtest::LogCapture log;
  map->gridX = 5;  // rows still hold 3 cells
  EXPECT_EQ(map->getGridInfo(1, 1), 0);
  try {
    map->getGridInfo(4, 1);
    ADD_FAILURE() << "read past the rows";
  } catch (const MapError& e) {
    EXPECT_EQ(e.kind(), MapError::Kind::Grid);
  }
  EXPECT_THROW(map->setGridInfo(4, 1, 2), MapError);
  // NewCreate rebuilds the rows from the current fields, which brings them back in step: 3 rows of
  // 5 cells.
  map->NewCreate();
  EXPECT_EQ(map->getGridInfo(4, 1), 0);
  EXPECT_EQ(map->gridInfo.size(), 3u);
  EXPECT_EQ(map->gridInfo[0].size(), 5u);

  // A component added to an inactive object has no rows yet, so even (0, 0) must throw instead of
  // indexing an empty vector.
  auto bare = engine::GameObject::create("inactive");
  bare->setActive(false);
  auto notAwake = bare->addComponent<MapInfo>();
  EXPECT_TRUE(notAwake->gridInfo.empty());
  EXPECT_THROW(notAwake->getGridInfo(0, 0), MapError);
}

// A cell belongs to the disc when dx * dx + dy * dy <= range * range; the result is clipped to the
// grid and listed column by column, so the indices ascend. From cell 4 = (1, 1), range 1 reaches
// the four edge neighbours, and range 2 also takes the corners, as 1 + 1 <= 4. Range 2'000'000'000
// squares to 4 * 10^18, which would overflow 32-bit arithmetic.
TEST_F(MapTest, SurroundingCellsFormADiscInColumnOrder) {
  auto map = newMap();
  struct Case {
    std::int32_t gridX, gridY, index, range;
    std::vector<std::int32_t> cells;
  };
  const Case cases[] = {
      {3, 3, 0, 1, {0, 1, 3}},
      {3, 3, 4, 1, {1, 3, 4, 5, 7}},
      {3, 3, 4, 0, {4}},
      {3, 3, 9, 0, {}},  // column 3 is outside
      {3, 3, 4, -1, {}},
      {3, 3, 4, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {3, 3, -1, 1, {0}},  // cell (0, -1): only (0, 0) is both in range and on the grid
      {5, 5, 12, 2, {2, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 22}},
      {3, 3, 4, 2'000'000'000, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.gridX << "x" << c.gridY << " index " << c.index << " range " << c.range);
    // The size fields change without a rebuild of the rows, which is enough here because the
    // search works from gridX and gridY and needs no cell contents.
    map->gridX = c.gridX;
    map->gridY = c.gridY;
    EXPECT_EQ(map->getSurroundGrids(c.index, c.range), c.cells);
  }
}

// Scripts may set gridX / gridY to anything without making rows, so a search is sized
// before it is filled: more than the grid limit is refused, logged, and nothing is built.
TEST_F(MapTest, SurroundSearchesOverTheCellLimitAreRefused) {
  auto ground = newMap();
  auto flat = engine::GameObject::create("Map2D")->addComponent<Map2D::MapInfo2D>();
  struct Case {
    bool flat;
    std::int32_t gridX, gridY, index, range;
    std::int64_t cells;  // -1: refused
  };
  constexpr std::int32_t kMax = INT32_MAX;
  // From 2500 a radius of 2311 spans 189 to 4811, inside 0 to 4999, so neither large disc is
  // clipped by the grid and the expected counts are those of whole discs.
  const std::int32_t centre = 2500 + 2500 * 5000;  // (2500, 2500) of a 5000 x 5000 grid
  const Case cases[] = {
      // Lattice points of discs of radius 2310 and 2311 (counted apart): the first fits
      // under 2^24, the second does not, though both squares are larger than 2^24.
      {false, 5000, 5000, centre, 2310, 16'763'709},
      {false, 5000, 5000, centre, 2311, -1},
      {true, 5000, 5000, centre, 2311, -1},
      {false, 20000, 20000, 0, 20000, -1},  // a quarter disc of 314 million cells
      {true, 20000, 20000, 0, 20000, -1},
      {false, kMax, kMax, 0, kMax, -1},  // more columns than the limit: refused at once
      {false, kMax, 1, 0, kMax, -1},     // one row, 2^31 columns
      {false, 1, kMax, 0, kMax, -1},     // one column
      {false, kMax, kMax, kMax, 0, 1},   // a single cell is fine however large the grid
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.flat ? "flat " : "ground ") << c.gridX << "x" << c.gridY
                                    << " index " << c.index << " range " << c.range);
    ground->gridX = flat->gridX = c.gridX;
    ground->gridY = flat->gridY = c.gridY;
    lhtest::LogCapture log;
    try {
      const std::vector<std::int32_t> cells = c.flat ? flat->getSurroundGrids(c.index, c.range)
                                                     : ground->getSurroundGrids(c.index, c.range);
      // A vector size cannot equal -1, so a search that returns although a refusal was expected
      // fails on this line.
      EXPECT_EQ(static_cast<std::int64_t>(cells.size()), c.cells);
    } catch (const MapError& e) {
      EXPECT_EQ(c.cells, -1) << e.what();
      // The message has to repeat the call with its arguments, and the same text must reach the
      // log.
      EXPECT_EQ(e.kind(), MapError::Kind::Grid);
      EXPECT_NE(std::string(e.what()).find("getSurroundGrids(" + std::to_string(c.index) + ", " +
                                           std::to_string(c.range) + ")"),
                std::string::npos)
          << e.what();
      EXPECT_TRUE(log.has(e.what()));
    }
  }
}

// Cells are entered by index, and a repeat is dropped without moving the first entry: (2, 1) gives
// 1 + 2 * 3 = 7 and keeps its place. Cell (-1, 5) gives 5 - 3 = 2, which is also the index of (0,
// 2), so an off-grid cell can end up marking a valid one.
TEST_F(MapTest, SheltersAndWatersKeepOneEntryPerCellInInsertionOrder) {
  auto map = newMap();
  map->addSelter(2, 1);  // index 7
  map->addSelter(0, 0);
  map->addSelter(2, 1);
  map->addSelter(-1, 5);  // not checked against the grid: index 2
  EXPECT_EQ(map->shelters, (std::vector<std::int32_t>{7, 0, 2}));
  // The answer is 1 or -1, not a truth value; -1 converts to true, so callers have to compare it.
  // The argument is an index, whereas adding and removing take a cell.
  EXPECT_EQ(map->hasSelter(0), 1);
  EXPECT_EQ(map->hasSelter(8), -1);
  map->removeSelter(0, 0);
  map->removeSelter(1, 1);  // absent: nothing
  EXPECT_EQ(map->shelters, (std::vector<std::int32_t>{7, 2}));

  // Waters follow the same rules in a list of their own: index 7 is a shelter at this point, yet
  // hasWater(7) is -1, and removing a water leaves the shelters alone.
  map->addWater(1, 1);
  map->addWater(1, 1);
  map->addWater(0, 2);
  EXPECT_EQ(map->waters, (std::vector<std::int32_t>{4, 2}));
  EXPECT_EQ(map->hasWater(2), 1);
  EXPECT_EQ(map->hasWater(7), -1);
  map->removeWater(1, 1);
  EXPECT_EQ(map->waters, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(map->shelters, (std::vector<std::int32_t>{7, 2}));
}

// The 3 rows govern the index split, so 10 becomes column 3, row 1. Unable cells are written
// before grass cells, which is why index 4, present in both lists, ends as grass. mapOffsetY feeds
// the z coordinate, and y is set to 0.
TEST_F(MapTest, LayoutSetsSizeOriginCellsAndMarkedLists) {
  auto map = newMap();
  map->LoadByCfg(kLayout);
  EXPECT_EQ(map->gridX, 4);
  EXPECT_EQ(map->gridY, 3);
  EXPECT_FLOAT_EQ(map->gridSize, 2.0f);
  EXPECT_EQ(map->transform()->position(), engine::Vector3(10, 0, 20.5f));
  // unable 1 = (0,1), 4 = (1,1), 10 = (3,1); grass 4 = (1,1) wins, 6 = (2,0).
  const Cells expected = {{0, 0, 1, 0}, {2, 1, 0, 2}, {0, 0, 0, 0}};
  EXPECT_EQ(map->gridInfo, expected);
  EXPECT_EQ(map->shelters, (std::vector<std::int32_t>{2, 5}));
  // Water indices are stored as given, without a bounds test.
  EXPECT_EQ(map->waters, (std::vector<std::int32_t>{11, -1, 100}));
  // (12.5 - 10) / 2 and (23 - 20.5) / 2 both come to 1.25, so the point falls in cell (1, 1),
  // where grass replaced the unable mark.
  EXPECT_EQ(map->getGridInfoByWorldXZ(12.5f, 23.0f), MapGridType::Grass);

  // Read on its own, the record also carries members that the map checks above do not touch, such
  // as enableBrokens and cameraParams, with the list entries left as text.
  const SceneInfo info = SceneInfo::fromJson(kLayout);
  EXPECT_EQ(info.name, "forest");
  EXPECT_EQ(info.enableBrokens, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(info.grasses, (std::vector<std::string>{"7"}));
  EXPECT_EQ(info.cameraParams, "zoom=2");
  // Written back, the record reads the same.
  const SceneInfo again = SceneInfo::fromJson(info.toJson());
  EXPECT_EQ(again.toJson(), info.toJson());
  EXPECT_EQ(again.waters, info.waters);
}

// Column and row counts below 1 become 1. The edge length follows another rule: 0 and -2 become 1
// while 0.25 is kept, so for sizes the 1 is a replacement value and not a lower bound.
TEST_F(MapTest, LayoutSizesBelowTheMinimumAreRaised) {
  struct Case {
    const char *gridX, *gridY, *size;
    std::int32_t wantX, wantY;
    float wantSize;
  };
  const Case cases[] = {
      {"0", "-5", "0", 1, 1, 1.0f},
      {"-5", "0", "-2", 1, 1, 1.0f},
      {"1", "1", "0.25", 1, 1, 0.25f},
      {"7", "2", "1.5", 7, 2, 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gridX << " " << c.gridY << " " << c.size);
    auto map = newMap();
    map->LoadByCfg(layout(c.gridX, c.gridY, c.size));
    EXPECT_EQ(map->gridX, c.wantX);
    EXPECT_EQ(map->gridY, c.wantY);
    EXPECT_FLOAT_EQ(map->gridSize, c.wantSize);
    // The last case has 7 columns and 2 rows, which would expose swapped dimensions in the rebuilt
    // grid.
    EXPECT_EQ(map->gridInfo, Cells(c.wantY, std::vector<std::int32_t>(c.wantX, 0)));
  }
}

// The text has to pass as a complete record before the map is touched. Well-formed JSON is refused
// too when the top level is not an object or a member has the wrong type: a bare number, a string
// in place of a list, a list of numbers, an object as the name.
TEST_F(MapTest, RejectedJsonChangesNothing) {
  const char* texts[] = {
      "",
      "{",
      "not json",
      "[\"4\"]",
      "\"text\"",
      R"({"mapGridX": 4, "mapGridY": "3", "mapGridSize": "1", "mapOffsetX": "0", "mapOffsetY": "0"})",
      R"({"mapGridX": "4", "mapGridY": "3", "mapGridSize": "1", "mapOffsetX": "0", "mapOffsetY": "0", "unableGrids": "1"})",
      R"({"mapGridX": "4", "mapGridY": "3", "mapGridSize": "1", "mapOffsetX": "0", "mapOffsetY": "0", "shelters": [1]})",
      R"({"mapGridX": "4", "mapGridY": "3", "mapGridSize": "1", "mapOffsetX": "0", "mapOffsetY": "0", "name": {}})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    auto map = newMap();
    // Position, cell and shelter are given values before the load, so a load that cleared the map
    // before refusing the text would show up in the checks below.
    map->transform()->setPosition({3, 4, 5});
    map->setGridInfo(1, 1, MapGridType::Grass);
    map->addSelter(0, 1);
    lhtest::LogCapture log;
    try {
      map->LoadByCfg(text);
      ADD_FAILURE() << "accepted";
    } catch (const MapError& e) {
      EXPECT_EQ(e.kind(), MapError::Kind::Json);
      EXPECT_TRUE(log.has(e.what()));
    }
    EXPECT_EQ(map->gridX, 3);
    EXPECT_EQ(map->gridY, 3);
    EXPECT_EQ(map->gridInfo[1][1], MapGridType::Grass);
    EXPECT_EQ(map->shelters, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(map->transform()->position(), engine::Vector3(3, 4, 5));
  }
}

// Numbers are converted and stored in sequence: mapGridX, mapGridY, mapGridSize, the two offsets,
// then the index lists, and an exception keeps the steps already done. With mapGridX "4" alone,
// gridX is 4 while gridY stays 3. With mapOffsetY missing, the size is already 1 but the origin
// has not moved, because it is set once both offsets are known.
TEST_F(MapTest, BadNumberStopsTheLoadKeepingWhatWasSetBeforeIt) {
  struct Case {
    std::string text;
    std::string member;  // named in the message
    std::int32_t gridX, gridY;
    float size;
    bool moved;
  };
  const Case cases[] = {
      {R"({"mapGridX": "x4", "mapGridY": "6"})", "mapGridX", 3, 3, 2.0f, false},
      {R"({"mapGridX": "4"})", "mapGridY", 4, 3, 2.0f, false},  // missing: parsed as ""
      {layout("4", "6", "1.5.0"), "mapGridSize", 4, 6, 2.0f, false},
      {R"({"mapGridX": "4", "mapGridY": "6", "mapGridSize": "1", "mapOffsetX": "1"})", "mapOffsetY",
       4, 6, 1.0f, false},
      {layout("4", "6", "1", R"(, "unableGrids": ["1", "two"])"), "unableGrids", 4, 6, 1.0f, true},
      {layout("4", "6", "1", R"(, "shelters": ["1", "9999999999"])"), "shelters", 4, 6, 1.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto map = newMap();
    lhtest::LogCapture log;
    try {
      map->LoadByCfg(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const MapError& e) {
      EXPECT_EQ(e.kind(), MapError::Kind::Number);
      EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos) << e.what();
    }
    EXPECT_EQ(map->gridX, c.gridX);
    EXPECT_EQ(map->gridY, c.gridY);
    EXPECT_FLOAT_EQ(map->gridSize, c.size);
    // moved says whether the load got as far as placing the origin at (1, 0, 2); comparing the two
    // booleans checks both outcomes.
    EXPECT_EQ(map->transform()->position() == engine::Vector3(1, 0, 2), c.moved);
  }
}

// Index texts at and past the edges of int32, and letters the length of a short number,
// on both kinds of map and every cell member: a number error or an index error, never an
// overflow.
TEST_F(MapTest, IndexTextsBeyondInt32AreRefusedOnBothMaps) {
  // Text that does not form an int32 is a Number error; a valid int32 outside the 12 cells of the
  // 4 x 3 grid is an Index error. The border runs between 2147483647, which still parses, and
  // 2147483648, which does not.
  struct Case {
    const char* text;
    MapError::Kind kind;
  };
  const Case cases[] = {
      {"zzzzzzzzz", MapError::Kind::Number},
      {"zzzzzzzzzz", MapError::Kind::Number},
      {"12345678z", MapError::Kind::Number},
      {"~~~~~~~~~", MapError::Kind::Number},
      {"999999999", MapError::Kind::Index},
      {"-999999999", MapError::Kind::Index},
      {"2147483647", MapError::Kind::Index},
      {"-2147483648", MapError::Kind::Index},
      {"2147483648", MapError::Kind::Number},
      {"-2147483649", MapError::Kind::Number},
      {"99999999999999999999999999", MapError::Kind::Number},
  };
  const char* const groundMembers[] = {"unableGrids", "grassGrids"};
  const char* const flatMembers[] = {"unableGrids", "buildedGrids"};
  for (const auto& c : cases) {
    for (bool flat : {false, true}) {
      // The conditional yields an array because both member lists have two entries. With different
      // lengths it would decay to a pointer, which a range-based for cannot walk, so a new member
      // has to be added to both lists.
      for (const char* member : flat ? flatMembers : groundMembers) {
        SCOPED_TRACE(testing::Message() << (flat ? "flat " : "ground ") << member << " " << c.text);
        // The valid "1" in front puts the offending text second, so the failure arises partway
        // through a list.
        const std::string cells = std::string(R"(, ")") + member + R"(": ["1", ")" + c.text + "\"]";
        lhtest::LogCapture log;
        try {
          if (flat) {
            engine::GameObject::create("Map2D")->addComponent<Map2D::MapInfo2D>()->LoadByCfg(
                R"({"mapGridX": "4", "mapGridY": "3", "mapGridSizeX": "1", "mapGridSizeY": "1",
                    "mapOffsetX": "0", "mapOffsetY": "0")" +
                cells + "}");
          } else {
            newMap()->LoadByCfg(layout("4", "3", "1", cells));
          }
          ADD_FAILURE() << "accepted";
        } catch (const MapError& e) {
          EXPECT_EQ(e.kind(), c.kind) << e.what();
          EXPECT_NE(std::string(e.what()).find(member), std::string::npos) << e.what();
          EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
          EXPECT_TRUE(log.has(e.what()));
        }
      }
    }
  }
}

// Indices are checked one at a time as the cells are written, so entries before the bad one stay
// and the rest is dropped. One map serves all the spellings, since Reload starts from a zeroed
// grid and empty lists. " 6" and "+6 " pass as numbers and fail as indices; "-0006" is -6, which
// lies in column -2.
TEST_F(MapTest, CellIndexOutsideTheGridStopsTheMarkingWhereItStands) {
  auto map = newMap();
  lhtest::LogCapture log;
  // 2 x 3 grid: indices 0..5. 6 is column 2, -1 is row -1.
  // Quoted as written, whatever the spelling.
  for (const char* bad : {"6", "-1", "2147483647", " 6", "+6 ", "-0006"}) {
    SCOPED_TRACE(bad);
    const std::string text = layout("2", "3", "1",
                                    std::string(R"(, "unableGrids": ["0", ")") + bad +
                                        R"(", "5"], "grassGrids": ["1"], "shelters": ["4"])");
    try {
      map->Reload(text);
      ADD_FAILURE() << "accepted";
    } catch (const MapError& e) {
      EXPECT_EQ(e.kind(), MapError::Kind::Index);
      EXPECT_NE(std::string(e.what()).find(std::string("unableGrids index ") + bad),
                std::string::npos)
          << e.what();
    }
    // Cell 0 was written; 5, the grass and the shelter were never applied.
    EXPECT_EQ(map->gridInfo, (Cells{{2, 0}, {0, 0}, {0, 0}}));
    EXPECT_TRUE(map->shelters.empty());
  }
}

// The factors scramble the order and the moduli make it repeat: the 300 entries hold 101 distinct
// shelters and 89 distinct waters. LoadByCfg adds to the lists, so the 3 entered by hand stays in
// front and the layout's own 3 is dropped. The waters run from 4912 to 5000, far off the 3 x 3
// grid, and are still kept.
TEST_F(MapTest, LongMarkedListsKeepOneEntryPerCellInTheOrderFirstGiven) {
  auto map = newMap();
  map->addSelter(1, 0);  // index 3, already there before the layout
  std::string shelters, waters;
  std::vector<std::int32_t> wantShelters{3}, wantWaters;
  for (int i = 0; i < 300; ++i) {
    const std::int32_t shelter = (i * 7) % 101, water = 5000 - (i * 13) % 89;
    shelters += (i ? ", \"" : "\"") + std::to_string(shelter) + "\"";
    waters += (i ? ", \"" : "\"") + std::to_string(water) + "\"";
    // A plain linear search builds the expected order, independent of the way the map drops
    // repeats.
    if (std::find(wantShelters.begin(), wantShelters.end(), shelter) == wantShelters.end())
      wantShelters.push_back(shelter);
    if (std::find(wantWaters.begin(), wantWaters.end(), water) == wantWaters.end())
      wantWaters.push_back(water);
  }
  map->LoadByCfg(
      layout("3", "3", "1", ", \"shelters\": [" + shelters + "], \"waters\": [" + waters + "]"));
  EXPECT_EQ(map->shelters, wantShelters);
  EXPECT_EQ(map->waters, wantWaters);
}

// 2000000000 * 2000000000 is 4 * 10^18, beyond int32, so the cell count has to be judged without
// 32-bit multiplication and before rows are allocated.
TEST_F(MapTest, OversizedLayoutIsRefusedNotAllocated) {
  auto map = newMap();
  lhtest::LogCapture log;
  try {
    map->LoadByCfg(layout("2000000000", "2000000000", "1"));
    ADD_FAILURE() << "accepted";
  } catch (const MapError& e) {
    EXPECT_EQ(e.kind(), MapError::Kind::Grid);
  }
  EXPECT_EQ(map->gridInfo.size(), 3u);
  // 4096 * 4096 is exactly 2^24 and still loads, so the limit itself is allowed.
  EXPECT_NO_THROW(map->LoadByCfg(layout("4096", "4096", "1")));
  EXPECT_EQ(map->gridInfo.size(), 4096u);
  // Create does not raise a negative width to 1 as a layout load does; it refuses it.
  map->gridX = -1;
  EXPECT_THROW(map->Create(), MapError);
}

// A layout over the cell limit, through either entry, leaves sizes, origin, cells, lists and
// the layout text as they were, so that the next valid layout loads.
TEST_F(MapTest, RefusedOversizedLayoutLeavesTheMapAsItWas) {
  // 5000 * 5000 = 25,000,000 cells is over 2^24 = 16,777,216. The other members are valid, so the
  // cell count alone causes the refusal.
  const std::string huge = layout("5000", "5000", "3", R"(, "shelters": ["7"])");
  const std::string valid =
      layout("4", "3", "2", R"(, "unableGrids": ["1"], "shelters": ["2"], "waters": ["5"])");
  for (const bool reload : {false, true}) {
    SCOPED_TRACE(reload ? "Reload" : "LoadByCfg");
    auto map = newMap();
    map->Reload(valid);
    // Assigned after the valid Reload because Reload empties mapInfoCfg; set earlier, the text
    // would be gone before the refused load is tried.
    map->mapInfoCfg = "kept";
    const Cells cells = map->gridInfo;
    lhtest::LogCapture log;
    try {
      reload ? map->Reload(huge) : map->LoadByCfg(huge);
      ADD_FAILURE() << "accepted";
    } catch (const MapError& e) {
      EXPECT_EQ(e.kind(), MapError::Kind::Grid);
      EXPECT_TRUE(log.has(e.what()));
    }
    EXPECT_EQ(map->gridX, 4);
    EXPECT_EQ(map->gridY, 3);
    EXPECT_FLOAT_EQ(map->gridSize, 2.0f);
    EXPECT_EQ(map->transform()->position(), engine::Vector3(1, 0, 2));
    EXPECT_EQ(map->gridInfo, cells);
    EXPECT_EQ(map->shelters, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(map->waters, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(map->mapInfoCfg, "kept");
    // A bad number keeps the sizes read before it, but a refused size leaves fields and rows in
    // agreement, so Create can rebuild from 4 x 3.
    EXPECT_NO_THROW(map->Create());

    // With 5 rows, index 9 is column 1, row 4, the last cell of the new grid.
    map->Reload(layout("2", "5", "1", R"(, "unableGrids": ["9"])"));
    EXPECT_EQ(map->gridX, 2);
    EXPECT_EQ(map->gridY, 5);
    EXPECT_EQ(map->getGridInfo(1, 4), MapGridType::Walk_Unable);
  }
}

// LoadByCfg adds to the lists: {1, 2} followed by {2, 3} gives {1, 2, 3}. A caller who changes
// layouts through it alone carries the earlier marks over, while Reload and CreateOrLoad empty the
// lists first.
TEST_F(MapTest, ListsAreEmptiedByReloadAndCreateOrLoadButAddedToByLoadByCfg) {
  auto map = newMap();
  const std::string first = layout("3", "3", "1", R"(, "shelters": ["1", "2"], "waters": ["0"])");
  map->LoadByCfg(first);
  map->LoadByCfg(layout("3", "3", "1", R"(, "shelters": ["2", "3"], "waters": ["0"])"));
  EXPECT_EQ(map->shelters, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(map->waters, (std::vector<std::int32_t>{0}));

  // CreateOrLoad reads mapInfoCfg and leaves the text in place, whereas Reload clears it. The
  // water added at (2, 2), index 8, disappears because the lists are emptied before the layout is
  // applied.
  map->mapInfoCfg = first;
  map->addWater(2, 2);
  map->CreateOrLoad();
  EXPECT_EQ(map->shelters, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(map->waters, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(map->mapInfoCfg, first);

  // NewCreate keeps the lists and forgets the layout.
  map->setGridInfo(0, 0, MapGridType::Walk_Unable);
  map->NewCreate();
  EXPECT_TRUE(map->mapInfoCfg.empty());
  EXPECT_EQ(map->getGridInfo(0, 0), MapGridType::Walk_Able);
  EXPECT_EQ(map->shelters, (std::vector<std::int32_t>{1, 2}));

  // CreateOrLoad without a layout: a fresh grid and empty lists.
  map->CreateOrLoad();
  EXPECT_TRUE(map->shelters.empty());
  EXPECT_TRUE(map->waters.empty());
}

TEST_F(MapTest, ReloadWithAnotherSizeReplacesGridOriginAndLists) {
  auto map = newMap();
  // Reload receives its layout as an argument, so a text left in mapInfoCfg would no longer
  // describe the map and is expected to be dropped.
  map->mapInfoCfg = "something old";
  map->LoadByCfg(kLayout);
  // The address is kept for comparison alone: Reload replaces the rows, after which it may point
  // at freed memory.
  const auto* oldRows = map->gridInfo.data();
  map->Reload(R"({"mapGridX": "2", "mapGridY": "5", "mapGridSize": "0.5", "mapOffsetX": "-3",
                  "mapOffsetY": "-4", "unableGrids": ["9"], "waters": ["3"]})");
  EXPECT_TRUE(map->mapInfoCfg.empty());
  EXPECT_EQ(map->gridX, 2);
  EXPECT_EQ(map->gridY, 5);
  EXPECT_FLOAT_EQ(map->gridSize, 0.5f);
  EXPECT_EQ(map->transform()->position(), engine::Vector3(-3, 0, -4));
  EXPECT_NE(map->gridInfo.data(), oldRows);
  ASSERT_EQ(map->gridInfo.size(), 5u);
  EXPECT_EQ(map->gridInfo[4], (std::vector<std::int32_t>{0, 2}));  // 9 = column 1, row 4
  EXPECT_TRUE(map->shelters.empty());
  EXPECT_EQ(map->waters, (std::vector<std::int32_t>{3}));
  // Column 1 of edge 0.5 begins at -3 + 0.5, and half an edge more reaches its centre at -2.25.
  EXPECT_FLOAT_EQ(map->getWorldXByGridX(1), -3 + 0.5f + 0.25f);
}

// The failure of one map has to stay inside that component: it is logged, loadScene still
// succeeds, and the map beside it is loaded in full.
TEST_F(MapTest, SceneFileCarriesTheLayoutTextAndABadOneDoesNotStopTheScene) {
  // The scene text names the component by the string "MapInfo", so the types are registered before
  // the scene is loaded.
  Map::registerComponents();
  engine::SceneManager::setBuildList({""});
  // gridSize is stored as 4 while the valid layout says 3; the later check for 3 shows that the
  // layout is applied after the plain fields and overrides them.
  auto mapObject = [](const char* name, const std::string& cfg) {
    nlohmann::json fields = nlohmann::json::object();
    fields["gridSize"] = 4;
    fields["mapInfoCfg"] = cfg;
    nlohmann::json component = nlohmann::json::object();
    component["type"] = "MapInfo";
    component["fields"] = fields;
    nlohmann::json object = nlohmann::json::object();
    object["name"] = name;
    object["components"] = nlohmann::json::array({component});
    return object;
  };
  nlohmann::json scene = nlohmann::json::object();
  scene["name"] = "Level";
  scene["objects"] = nlohmann::json::array(
      {mapObject("Ground", layout("5", "2", "3", R"(, "unableGrids": ["3"])")),
       mapObject("Broken", "{oops")});
  engine::SceneManager::registerBuiltinScene(0, scene.dump());
  lhtest::LogCapture log;
  ASSERT_TRUE(engine::SceneManager::loadScene(0));
  auto ground = engine::GameObject::find("Ground")->getComponent<MapInfo>();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->gridX, 5);
  EXPECT_FLOAT_EQ(ground->gridSize, 3.0f);
  // With 2 rows, index 3 is column 3 / 2 = 1 and row 3 % 2 = 1.
  EXPECT_EQ(ground->getGridInfo(1, 1), MapGridType::Walk_Unable);
  EXPECT_EQ(ground->transform()->position(), engine::Vector3(1, 0, 2));
  auto broken = engine::GameObject::find("Broken")->getComponent<MapInfo>();
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(log.contains("map layout: not JSON"));
  EXPECT_TRUE(broken->gridInfo.empty());
  // The bounds test comes before the test for rows, so a negative column answers -1 even on a map
  // that has no rows.
  EXPECT_EQ(broken->getGridInfo(-1, 0), -1);
  EXPECT_NO_THROW(frame());
}

}  // namespace
