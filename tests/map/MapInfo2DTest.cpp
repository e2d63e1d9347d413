/*
 * Tests the flat map directly from C++: its default grid, the conversions between cells, indices
 * and world positions, and the loading of layouts. Cells are stored as rows, gridInfo[y][x], while
 * layouts name them by the index y + x * gridY. Failed operations are checked twice, once for the
 * kind of error and once for the map being left unchanged. The shared fixture gives each test a
 * fresh engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "map/MapError.h"
#include "map/MapGridType2D.h"
#include "map/MapInfo2D.h"
#include "map/MapOutputData.h"
#include "tests/map/MapFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Map2D::MapGridType2D;
using Map2D::MapInfo2D;
using maptest::MapTest;
using Cells = std::vector<std::vector<std::int32_t>>;

std::shared_ptr<MapInfo2D> newMap2D() {
  // Adding the component already builds the default 3 x 3 grid, so the tests can use the map at
  // once.
  return engine::GameObject::create("Map2D")->addComponent<MapInfo2D>();
}

TEST_F(MapTest, FlatMapDefaultsAndItsCornerAndCentreConversions) {
  auto map = newMap2D();
  EXPECT_EQ(map->gridX, 3);
  EXPECT_EQ(map->gridY, 3);
  EXPECT_FLOAT_EQ(map->gridSizeX, 1.0f);
  EXPECT_FLOAT_EQ(map->gridSizeY, 2.0f);
  EXPECT_EQ(map->buildColor, (engine::Color{0, 0.5f, 1, 0.5f}));
  EXPECT_EQ(map->gridInfo, Cells(3, std::vector<std::int32_t>(3, 0)));

  // With the origin at (-2, 4), column 3 starts at -2 + 3 * 1 = 1 and row 1 at 4 + 1 * 2 = 6.
  // Column 3 lies outside the grid, but the conversion does no range check.
  map->transform()->setPosition({-2, 4, 9});  // z plays no part
  EXPECT_FLOAT_EQ(map->getWorldXByGridX(3), 1.0f);
  EXPECT_FLOAT_EQ(map->getWorldXByGridXCenter(3), 1.5f);
  EXPECT_FLOAT_EQ(map->getWorldYByGridY(1), 6.0f);
  EXPECT_FLOAT_EQ(map->getWorldYByGridYCenter(1), 7.0f);
  // The division truncates toward zero: -2.5 is half a cell left of the origin and gives 0, while
  // -3.5 is one and a half cells left and gives -1.
  EXPECT_EQ(map->getGridXByWorldX(-2.5f), 0);  // within one cell left of the origin
  EXPECT_EQ(map->getGridXByWorldX(-3.5f), -1);
  EXPECT_EQ(map->getGridYByWorldY(7.9f), 1);
  EXPECT_EQ(map->getGridYByWorldY(2.5f), 0);
  EXPECT_EQ(map->getGridYByWorldY(1.9f), -1);
  // Second argument of the index is the world y.
  EXPECT_EQ(map->getIndexByWorldXY(-0.5f, 6.5f), 1 + 1 * 3);
  EXPECT_EQ(map->getGridInfoByWorldXY(-0.5f, 6.5f), MapGridType2D::Enable);
  EXPECT_EQ(map->getGridInfoByWorldXY(-3.5f, 6.5f), -1);
  EXPECT_EQ(map->getGridXByIndex(7), 2);
  EXPECT_EQ(map->getGridYByIndex(7), 1);
  EXPECT_EQ(map->getIndexByGridYX(1, 2), 7);
  EXPECT_EQ(map->getSurroundGrids(0, 1), (std::vector<std::int32_t>{0, 1, 3}));
}

TEST_F(MapTest, FlatMapWritesOutsideTheGridRaiseAndWriteNothing) {
  auto map = newMap2D();
  map->setGridInfo(2, 0, MapGridType2D::Builded);
  EXPECT_EQ(map->getGridInfo(2, 0), MapGridType2D::Builded);
  // Taken after the one valid write, so the comparison at the end covers that cell as well.
  const Cells before = map->gridInfo;
  lhtest::LogCapture log;
  // One step past each of the four edges. Reading there gives -1, but writing raises an error.
  const std::pair<int, int> outside[] = {{3, 0}, {0, 3}, {-1, 0}, {0, -1}};
  for (auto [x, y] : outside) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EXPECT_EQ(map->getGridInfo(x, y), -1);
    try {
      map->setGridInfo(x, y, MapGridType2D::Unable);
      ADD_FAILURE() << "written";
    } catch (const MapError& e) {
      EXPECT_EQ(e.kind(), MapError::Kind::Index);
      EXPECT_TRUE(log.has(e.what()));
    }
  }
  EXPECT_EQ(map->gridInfo, before);
}

TEST_F(MapTest, FlatLayoutSetsSizesOriginAndBuiltCellsWin) {
  auto map = newMap2D();
  const std::string text = R"({"name": "town", "unableGrids": ["0", "3", "5"],
    "buildedGrids": ["3", "4"], "mapGridX": "3", "mapGridY": "2", "mapGridSizeX": "0.5",
    "mapGridSizeY": "-1", "mapOffsetX": "7", "mapOffsetY": "-8", "cameraParams": "c"})";
  // CreateOrLoad takes its layout from this member and must leave the text in place.
  map->mapInfoCfg = text;
  map->CreateOrLoad();
  EXPECT_EQ(map->gridX, 3);
  EXPECT_EQ(map->gridY, 2);
  EXPECT_FLOAT_EQ(map->gridSizeX, 0.5f);
  EXPECT_FLOAT_EQ(map->gridSizeY, 1.0f);  // not greater than 0
  // Index 3 is listed as both unable and built, and ends up as 2, built.
  EXPECT_EQ(map->transform()->position(), engine::Vector3(7, -8, 0));
  // index y + x*2: 0 = (0,0), 3 = (1,1), 4 = (2,0), 5 = (2,1).
  EXPECT_EQ(map->gridInfo, (Cells{{1, 0, 2}, {0, 2, 1}}));
  EXPECT_EQ(map->mapInfoCfg, text);

  const auto data = Map2D::MapOutputData::fromJson(text);
  EXPECT_EQ(data.name, "town");
  EXPECT_EQ(data.cameraParams, "c");
  // Written out and read back, the built cells must be the same.
  EXPECT_EQ(Map2D::MapOutputData::fromJson(data.toJson()).buildedGrids, data.buildedGrids);

  // A width of -3 becomes a single column. With four rows, index 3 is then row 3 of column 0. The
  // new offset replaces the old origin rather than adding to it.
  map->Reload(R"({"mapGridX": "-3", "mapGridY": "4", "mapGridSizeX": "2", "mapGridSizeY": "3",
                  "mapOffsetX": "0", "mapOffsetY": "0", "buildedGrids": ["3"]})");
  // Unlike CreateOrLoad, Reload empties the stored text.
  EXPECT_TRUE(map->mapInfoCfg.empty());
  EXPECT_EQ(map->gridInfo, (Cells{{0}, {0}, {0}, {2}}));
  EXPECT_EQ(map->transform()->position(), engine::Vector3(0, 0, 0));
}

// As for MapInfo: an oversized layout changes nothing, and the next valid one loads.
TEST_F(MapTest, FlatMapRefusedOversizedLayoutLeavesTheMapAsItWas) {
  const std::string valid = R"({"mapGridX": "3", "mapGridY": "2", "mapGridSizeX": "0.5",
    "mapGridSizeY": "2", "mapOffsetX": "7", "mapOffsetY": "-8", "buildedGrids": ["3"]})";
  const std::string huge = R"({"mapGridX": "5000", "mapGridY": "5000", "mapGridSizeX": "1",
    "mapGridSizeY": "1", "mapOffsetX": "0", "mapOffsetY": "0"})";
  // Both ways of loading must refuse the layout before they change anything, so each gets its own
  // map.
  for (const bool reload : {false, true}) {
    SCOPED_TRACE(reload ? "Reload" : "LoadByCfg");
    auto map = newMap2D();
    map->Reload(valid);
    // Set after the valid Reload, which would have emptied it. If the refused Reload cleared the
    // text before checking the size, this marker would be gone.
    map->mapInfoCfg = "kept";
    lhtest::LogCapture log;
    try {
      reload ? map->Reload(huge) : map->LoadByCfg(huge);
      ADD_FAILURE() << "accepted";
    } catch (const MapError& e) {
      EXPECT_EQ(e.kind(), MapError::Kind::Grid);
    }
    EXPECT_EQ(map->gridX, 3);
    EXPECT_EQ(map->gridY, 2);
    EXPECT_FLOAT_EQ(map->gridSizeX, 0.5f);
    EXPECT_EQ(map->transform()->position(), engine::Vector3(7, -8, 0));
    EXPECT_EQ(map->gridInfo, (Cells{{0, 0, 0}, {0, 2, 0}}));
    EXPECT_EQ(map->mapInfoCfg, "kept");

    // Loads on the same map that refused the big layout, which shows that no half-finished state
    // was left behind.
    map->Reload(R"({"mapGridX": "1", "mapGridY": "4", "mapGridSizeX": "1", "mapGridSizeY": "1",
                    "mapOffsetX": "0", "mapOffsetY": "0", "unableGrids": ["3"]})");
    EXPECT_EQ(map->gridInfo, (Cells{{0}, {0}, {0}, {1}}));
  }
}

TEST_F(MapTest, FlatLayoutErrorsReachTheCaller) {
  struct Case {
    std::string text;
    MapError::Kind kind;
  };
  // In the third layout mapGridSizeY and the offsets are absent. An absent member reads as empty
  // text, which is not a number, so the error is of the Number kind and not Json. In the last one,
  // index 6 is just past the end of a 3 x 2 grid, whose indices run from 0 to 5.
  const Case cases[] = {
      {"{]", MapError::Kind::Json},
      {R"({"mapGridX": ["3"]})", MapError::Kind::Json},
      {R"({"mapGridX": "3", "mapGridY": "2", "mapGridSizeX": "1"})", MapError::Kind::Number},
      {R"({"mapGridX": "3", "mapGridY": "2", "mapGridSizeX": "1", "mapGridSizeY": "1",
           "mapOffsetX": "0", "mapOffsetY": "0", "buildedGrids": ["6"]})",
       MapError::Kind::Index},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new map for each case, so a failed load cannot affect the next one.
    auto map = newMap2D();
    lhtest::LogCapture log;
    try {
      map->LoadByCfg(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const MapError& e) {
      EXPECT_EQ(e.kind(), c.kind);
    }
  }
}

}  // namespace
