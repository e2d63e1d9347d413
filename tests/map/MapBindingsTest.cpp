/*
 * Drives the map classes from scripts, as the game's own scripts would, and compares the returned
 * text with what is expected. Each test sets up globals with one script and then runs short cases
 * against them in order, so a case may depend on what earlier ones changed. Some checks reach the
 * same component from C++ to show that script and native code share one grid. The tests cover
 * ground maps, flat maps, layout loading, refused input and path finding through the manager.
 */
#include <gtest/gtest.h>

#include <string>

#include "bind/EngineTypes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "map/MapBindings.h"
#include "map/MapInfo.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"

namespace {

// Scripts build maps on new objects, read and write their cells and walk paths on them.
class MapBindingsTest : public ::testing::Test {
 protected:
  // The engine is reset before and after each test, so a map or object left by one test is not
  // found by the next.
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    publishEngineTypes(rt);
    publishMap(rt);
  }
  void TearDown() override { engine::Engine::reset(); }

  struct Case {
    std::string code;
    std::string expected;
  };
  // Runs one chunk and gives its result as text, or "<nil>" when there is none. A script error
  // fails the test but does not stop it, and globals set here stay for later calls.
  std::string eval(const std::string& code) {
    auto r = rt.doString(code, "=test");
    EXPECT_TRUE(r.ok) << code << ": " << r.error;
    return r.text().value_or("<nil>");
  }
  void expectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(eval(c.code), c.expected) << c.code;
  }
  // Each chunk must fail with an error that contains the expected text. Changes a chunk made
  // before its error remain, and later cases may build on them.
  void expectErrors(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      lhtest::LogCapture log;
      auto r = rt.doString(c.code, "=test");
      EXPECT_FALSE(r.ok) << c.code;
      EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.code << ": " << r.error;
    }
  }

  // googletest makes a new fixture object for each test, so script globals do not carry over. The
  // runtime is destroyed after TearDown, so it outlives the engine reset.
  script::Runtime rt;
};

TEST_F(MapBindingsTest, GroundMapFieldsConversionsAndConstants) {
  eval(R"(
    go = Engine.GameObject("Ground")
    m = go:AddComponent(MapInfo)
  )");
  // An index counts down a column first, y + x * gridY, so 7 on the 3 x 3 grid is 1 + 2 * 3,
  // column 2 and row 1. World positions are cell centres: column 1 with edge 2 lies at 1.5 * 2 =
  // 3. A range of 1 around index 4 gives it and its four side neighbours, in rising order 1, 3, 4,
  // 5, 7, and a negative range gives nothing.
  expectAll({
      {"return MapGridType.Walk_Able .. MapGridType.Grass .. MapGridType.Walk_Unable", "012"},
      {"return Map2D.MapGridType2D.Enable .. Map2D.MapGridType2D.Unable .. "
       "Map2D.MapGridType2D.Builded",
       "012"},
      // A new component made its default 3 x 3 grid on awake.
      {"return m.gridX .. 'x' .. m.gridY .. ' ' .. m.gridSize .. ' ' .. tostring(m.isEditor)",
       "3x3 2.0 true"},
      {"return tostring(m.unableColor)", "RGBA(1.000, 0.000, 0.000, 0.500)"},
      {"return m.gridInfo.Length .. ' ' .. #m.gridInfo[0] .. ' ' .. m.gridInfo[2][2]", "3 3 0"},
      {"return m:getGridXByIndex(7) .. m:getGridYByIndex(7) .. ' ' .. m:getIndexByGridYX(1, 2)",
       "21 7"},
      {"return m:getWorldXByGridX(1) .. ' ' .. m:getWorldZByGridY(0)", "3.0 1.0"},
      // Truncation toward zero: just left of the origin is still column 0.
      {"return m:getGridXByWorldX(-1.5) .. ' ' .. m:getGridXByWorldX(-2.5) .. ' ' .. "
       "m:getGridInfo(-1, 0) .. ' ' .. m:getGridInfoByWorldXZ(-1.5, 0)",
       "0 -1 -1 0"},
      {"return m:getIndexByWorldXZ(4.5, 2.5)", "7"},
      {"return table.concat(m:getSurroundGrids(0, 1):ToTable(), ',')", "0,1,3"},
      {"local a = m:getSurroundGrids(4, 1) return a.Length .. ' ' .. a[0] .. ' ' .. a[4]", "5 1 7"},
      {"return m:getSurroundGrids(4, -1).Length", "0"},
  });
  // Sizes set from a script without rows: the search is refused as an error, not built.
  expectErrors({{"m.gridX = 20000 m.gridY = 20000 return m:getSurroundGrids(0, 20000).Length",
                 "holds more than 16777216 cells"}});
}

TEST_F(MapBindingsTest, CellsThroughTheRowViewsAndSettersAreTheMapsOwn) {
  eval(R"(
    m = Engine.GameObject("Ground"):AddComponent(MapInfo)
    m.gridInfo[1][2] = MapGridType.Walk_Unable
    m:setGridInfo(0, 2, MapGridType.Grass)
    m:setGridInfo(9, 9, MapGridType.Grass)   -- outside: ignored
    row = m.gridInfo[1]
  )");
  auto map = engine::GameObject::find("Ground")->getComponent<MapInfo>();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->gridInfo[1][2], 2);
  // Rows come first in gridInfo but x comes first in setGridInfo, so the script's cell (0, 2) is
  // row 2, column 0.
  EXPECT_EQ(map->gridInfo[2][0], 1);
  // Written from C++ after the script took its row view. The view must show the 1, which proves
  // that it is not a copy.
  map->gridInfo[1][0] = 1;
  expectAll({
      {"return m:getGridInfo(2, 1) .. row[0] .. row[2]", "212"},
      {"local t = m.gridInfo:ToTable() return #t .. ' ' .. table.concat(t[2], ',')", "3 1,0,2"},
      // A row's ToTable is a 1-based plain table like every other.
      {"local t = row:ToTable() return type(t) .. #t .. t[1] .. t[3] .. tostring(t[0])",
       "table312nil"},
      // A whole new grid from a table of rows (1-based in the script, as any table).
      {"m.gridInfo = {{1, 1}, {2, 2}} m.gridX = 2 m.gridY = 2 return m:getGridInfo(1, 1)", "2"},
  });
  // The table assigned by the script replaced the rows of this very map, so the native side sees
  // two of them.
  EXPECT_EQ(map->gridInfo.size(), 2u);
  // A row view held across a rebuild reads the new rows, and one past them is an error.
  expectErrors({
      {"m.gridInfo = {{7, 7}} return row[0]", "row 1 is no longer"},
      {"m:Create() return m.gridInfo[1][2]", "out of range"},
      {"return m.gridInfo[-1]", "out of range"},
      {"m.gridInfo[0][0] = 'wall'", "number expected"},
  });
  // The view remembers its row number, not the row. It failed while the grid had a single row, and
  // it works again once Create has built three.
  expectAll({{"m.gridX = 3 m.gridY = 3 m:Create() return row[2] .. ' ' .. row.Length", "0 3"}});
}

TEST_F(MapBindingsTest, LayoutsSheltersAndWatersFromScripts) {
  // Cell 5 is listed as both unable and grass, and grass wins. With three rows, 4 is (1, 1) and 5
  // is (1, 2). Shelter 1 is given twice but kept once.
  eval(R"(
    go = Engine.GameObject("Ground")
    m = go:AddComponent(MapInfo)
    m:Reload('{"mapGridX": "4", "mapGridY": "3", "mapGridSize": "1.5", "mapOffsetX": "10",' ..
             '"mapOffsetY": "-3", "unableGrids": ["4", "5"], "grassGrids": ["5"],' ..
             '"shelters": ["1", "1"], "waters": ["11"]}')
  )");
  // The cases run in order on the same lists. hasSelter returns the position in the list, or -1:
  // after adding (2, 0), index 6, the list is 1, 6 and the answer for 6 is 1. Adding (0, 1) again
  // changes nothing. NewCreate empties the cells but keeps the sizes and the shelters.
  expectAll({
      {"return m.gridX .. 'x' .. m.gridY .. ' ' .. m.gridSize", "4x3 1.5"},
      {"return tostring(go.transform.position)", "(10.00, 0.00, -3.00)"},
      {"return m:getGridInfo(1, 1) .. m:getGridInfo(1, 2)", "21"},
      {"return m.shelters.Count .. ' ' .. m.shelters[0] .. ' ' .. m.waters[0]", "1 1 11"},
      {"m:addSelter(0, 1) m:addSelter(2, 0) return m.shelters.Count .. ' ' .. m:hasSelter(6) .. "
       "' ' .. m:hasSelter(99)",
       "2 1 -1"},
      {"m:removeSelter(0, 1) return table.concat(m.shelters:ToTable(), ',')", "6"},
      {"m:addWater(1, 1) m:removeWater(3, 2) return table.concat(m.waters:ToTable(), ',') .. "
       "' ' .. m:hasWater(4)",
       "4 0"},
      // The list view is the map's own list.
      {"m.shelters:Add(42) return m:hasSelter(42)", "1"},
      {"m:NewCreate() return m.gridX .. 'x' .. m.gridY .. ' ' .. m:getGridInfo(1, 1) .. ' ' .. "
       "m.shelters.Count",
       "4x3 0 2"},
  });
  // The messages must help whoever wrote the layout: a bad number is quoted, and index 9 is
  // refused because a 2 x 2 grid ends at 3.
  expectErrors({
      {"m:LoadByCfg('{not json')", "map layout"},
      {"m:LoadByCfg('{\"mapGridX\": \"x3\", \"mapGridY\": \"3\"}')", "x3"},
      {"m:LoadByCfg('{\"mapGridX\": \"2\", \"mapGridY\": \"2\", \"mapGridSize\": \"1\", "
       "\"mapOffsetX\": \"0\", \"mapOffsetY\": \"0\", \"unableGrids\": [\"9\"]}')",
       "index"},
  });
}

// A layout over the cell limit is an error for the script and leaves the map usable: the next
// Reload of a valid layout loads, on either kind of map.
TEST_F(MapBindingsTest, ARefusedLayoutLeavesTheMapForTheNextReload) {
  // The layout carries both mapGridSize and the separate X and Y sizes, so the same text suits
  // either kind of map.
  eval(R"(
    layout = function(x, y) return '{"mapGridX": "' .. x .. '", "mapGridY": "' .. y ..
      '", "mapGridSize": "1", "mapGridSizeX": "1", "mapGridSizeY": "1", "mapOffsetX": "0",' ..
      ' "mapOffsetY": "0", "unableGrids": ["1"]}' end
    m = Engine.GameObject("Ground"):AddComponent(MapInfo)
    p = Engine.GameObject("Plane"):AddComponent(Map2D.MapInfo2D)
  )");
  for (const char* map : {"m", "p"}) {
    SCOPED_TRACE(map);
    const std::string v(map);
    eval(v + ":Reload(layout(4, 3))");
    // 5000 x 5000 is 25000000 cells, above the limit of 16777216.
    expectErrors({{v + ":Reload(layout(5000, 5000))", "too large"},
                  {v + ":LoadByCfg(layout(5000, 5000))", "too large"}});
    // The grid from before the refusal must still be there. Index 1 is cell (0, 1), which reads 2
    // on the ground map and 1 on the flat one, because the two number their unable type
    // differently. The new layout then has five rows, the Length of gridInfo.
    expectAll(
        {{"return " + v + ".gridX .. 'x' .. " + v + ".gridY .. ' ' .. " + v + ":getGridInfo(0, 1)",
          v == "m" ? "4x3 2" : "4x3 1"},
         {v + ":Reload(layout(2, 5)) return " + v + ".gridX .. 'x' .. " + v + ".gridY .. ' ' .. " +
              v + ".gridInfo.Length",
          "2x5 5"}});
  }
}

TEST_F(MapBindingsTest, PlaneMapCornersCentresAndStrictSetter) {
  // A vertical size of 0 is replaced by 1. Index 1 is listed as both unable and built, and built
  // wins.
  eval(R"(
    go = Engine.GameObject("Plane")
    p = go:AddComponent(Map2D.MapInfo2D)
    p:Reload('{"mapGridX": "3", "mapGridY": "2", "mapGridSizeX": "2", "mapGridSizeY": "0",' ..
             '"mapOffsetX": "1", "mapOffsetY": "5", "unableGrids": ["1"], "buildedGrids": ["1", "2"]}')
  )");
  // The plain conversions give the corner of a cell and the Center ones its middle: column 1
  // starts at 1 + 1 * 2 = 3 and is centred at 4. The point (3.5, 6.2) falls in column 1, row 1,
  // which is index 1 + 1 * 2 = 3.
  expectAll({
      {"return p.gridX .. 'x' .. p.gridY .. ' ' .. p.gridSizeX .. ' ' .. p.gridSizeY",
       "3x2 2.0 1.0"},
      {"return tostring(go.transform.position)", "(1.00, 5.00, 0.00)"},
      {"return p:getWorldXByGridX(1) .. ' ' .. p:getWorldXByGridXCenter(1) .. ' ' .. "
       "p:getWorldYByGridY(1) .. ' ' .. p:getWorldYByGridYCenter(1)",
       "3.0 4.0 6.0 6.5"},
      {"return p:getGridInfo(0, 1) .. p:getGridInfo(1, 0) .. p.gridInfo[1][0]", "222"},
      {"return p:getIndexByWorldXY(3.5, 6.2) .. ' ' .. p:getGridInfoByWorldXY(3.5, 6.2)", "3 0"},
      {"p:setGridInfo(2, 1, Map2D.MapGridType2D.Unable) return p:getGridInfo(2, 1)", "1"},
      {"return tostring(p.buildColor)", "RGBA(0.000, 0.500, 1.000, 0.500)"},
  });
  // Unlike the ground map, which ignores a write outside its grid, the flat map raises an error
  // that names the cell.
  expectErrors({{"p:setGridInfo(3, 0, 1)", "cell (3, 0) is outside the 3 x 2 grid"}});
}

// The wall indices follow y + x * 5, so 11 is 1 + 2 * 5, cell (2, 1). The script never hands the
// map to the manager, yet the manager must already hold it.
TEST_F(MapBindingsTest, ScriptWalksAUnitAroundAWall) {
  // 5 x 5 cells of edge 2; the wall (2,1), (2,2), (2,3) stands between (0,2) and (4,2).
  eval(R"(
    m = Engine.GameObject("Ground"):AddComponent(MapInfo)
    m:Reload('{"mapGridX": "5", "mapGridY": "5", "mapGridSize": "2", "mapOffsetX": "0",' ..
             '"mapOffsetY": "0", "unableGrids": ["11", "12", "13"]}')
    pm = PathFinder.PathManager.Instance
    function cell(x, z) return m:getGridXByWorldX(x) .. ',' .. m:getGridYByWorldZ(z) end
  )");
  // Path points are grid cells and begin with the start cell, so the next point is the second one,
  // and asking again without a new plan gives the same answer. nextPos gives world positions
  // instead, with the world z in its y. An x below 0 means that no step is left, and the loop then
  // takes the target from the plan. The limit of 20 steps ends the loop if the unit never arrives.
  expectAll({
      {"return tostring(pm.mapInfo == m) .. ' ' .. tostring(pm:isWalkable(2, 2)) .. ' ' .. "
       "tostring(pm:isWalkable(-1, 0))",
       "true false true"},
      // The first plan, as the finder holds it.
      {R"(pm:findPath(m:getWorldXByGridX(0), m:getWorldZByGridY(2), m:getWorldXByGridX(4),
                      m:getWorldZByGridY(2))
          local pts = {}
          local list = pm.pathFinder.pathPoint
          for i = 0, list.Count - 1 do pts[#pts + 1] = list[i].x .. ',' .. list[i].y end
          return table.concat(pts, ' '))",
       "0.0,2.0 1.0,2.0 1.0,1.0 2.0,0.0 3.0,1.0 4.0,2.0"},
      {"local p = pm.pathFinder:nextPathPoint() return p.x .. ',' .. p.y", "1.0,2.0"},
      // The manager's own finder, as its concrete class.
      {"local p = pm._pathFinder:nextPathPoint() return p.x .. ',' .. p.y .. ' ' .. "
       "getmetatable(pm._pathFinder).__name",
       "1.0,2.0 PathFinder.SimplePathFinder"},
      // Walking: plan from where the unit stands before each step.
      {R"(local x, z = m:getWorldXByGridX(0), m:getWorldZByGridY(2)
          local tx, tz = m:getWorldXByGridX(4), m:getWorldZByGridY(2)
          local cells = {}
          for step = 1, 20 do
            if cell(x, z) == cell(tx, tz) then break end
            pm:findPath(x, z, tx, tz)
            local p = pm:nextPos()
            if p.x < 0 then
              -- the last step: the plan has no step after the start left to hand out
              local last = pm.pathFinder.pathPoint
              p = Engine.Vector3(m:getWorldXByGridX(last[1].x), m:getWorldZByGridY(last[1].y), 0)
            end
            assert(m:getGridInfoByWorldXZ(p.x, p.y) ~= MapGridType.Walk_Unable, 'walked into the wall')
            x, z = p.x, p.y
            cells[#cells + 1] = cell(x, z)
          end
          return table.concat(cells, ' '))",
       "1,2 1,1 2,0 3,1 4,2"},
      {"return PathFinder.PathFiner.getDirection(2, 2, 0, 5) .. "
       "PathFinder.PathFiner.getDirection(2, "
       "2, 5, 2) .. PathFinder.SimplePathFinder.getDirection(2, 2, 2, 2)",
       "160"},
      {"return PathFinder.SimplePathFinder.MAX_VALUE", "9999"},
  });
}

TEST_F(MapBindingsTest, ManagerWithoutAMap) {
  // No map is created in this test. Planning a path is then harmless and leaves an empty plan, so
  // nextPos gives its -1 marker.
  expectAll({
      {"pm = PathFinder.PathManager.Instance pm:findPath(0, 0, 5, 5) return "
       "tostring(pm:nextPos())",
       "(-1.00, -1.00, 0.00)"},
      {"return tostring(pm.mapInfo) .. ' ' .. pm.pathFinder.pathPoint.Count", "nil 0"},
      {"local f = function() end pm.luaGlobalFun = f return tostring(pm.luaGlobalFun == f)",
       "true"},
  });
  // Asking about a cell has no sensible answer without a map, so this raises an error where
  // findPath stays quiet.
  expectErrors({{"return pm:isWalkable(0, 0)", "no MapInfo"}});
}

}  // namespace
