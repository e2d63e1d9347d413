#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "map/MapError.h"
#include "map/MapGridType.h"
#include "map/MapInfo.h"
#include "map/PathManager.h"
#include "map/PathTest.h"
#include "map/SimplePathFinder.h"
#include "tests/map/MapFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using maptest::MapTest;
using PathFinder::PathManager;
using Points = std::vector<engine::Vector2>;

// 5 x 5 cells of edge 2 with the origin at (10, 0, 20).
std::shared_ptr<MapInfo> fiveByFive() {
  auto map = engine::GameObject::create("Ground")->addComponent<MapInfo>();
  map->Reload(R"({"mapGridX": "5", "mapGridY": "5", "mapGridSize": "2", "mapOffsetX": "10",
                  "mapOffsetY": "20"})");
  return map;
}

// World x / z of the centre of column or row c.
float centreX(int c) { return 10 + 2 * c + 1.0f; }
float centreZ(int c) { return 20 + 2 * c + 1.0f; }

TEST_F(MapTest, WithoutAMapThePathCallsDoNothing) {
  auto manager = PathManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager, PathManager::Instance());
  EXPECT_EQ(manager->gameObject()->name(), "New Game Object");
  manager->findPath(0, 0, 10, 10);
  EXPECT_TRUE(manager->pathFinder()->pathPoint().empty());
  EXPECT_EQ(manager->nextPos(), engine::Vector3(-1, -1, 0));
  lhtest::LogCapture log;
  try {
    manager->isWalkable(0, 0);
    ADD_FAILURE() << "answered without a map";
  } catch (const MapError& e) {
    EXPECT_EQ(e.kind(), MapError::Kind::NoMap);
  }
  // A map added later is not looked up again.
  fiveByFive();
  manager->findPath(centreX(0), centreZ(0), centreX(3), centreZ(3));
  EXPECT_TRUE(manager->pathFinder()->pathPoint().empty());
}

TEST_F(MapTest, ManagerPlansInWorldUnitsAndHandsOutCellCentres) {
  auto map = fiveByFive();
  auto manager = PathManager::Instance();
  EXPECT_EQ(manager->mapInfo.lock(), map);
  // Any point inside the cells will do.
  manager->findPath(10.2f, 21.9f, centreX(3) + 0.9f, centreZ(3) - 0.9f);
  EXPECT_EQ(manager->pathFinder()->pathPoint(), (Points{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(manager->pathFinder()->mPathPoint, 3);
  // World x, then world z in the second component.
  EXPECT_EQ(manager->nextPos(), engine::Vector3(centreX(1), centreZ(1), 0));
  EXPECT_EQ(manager->nextPos(), engine::Vector3(centreX(1), centreZ(1), 0));
  // Nothing left: the centre of cell (-1, -1).
  EXPECT_EQ(manager->nextPos(), engine::Vector3(10 - 1, 20 - 1, 0));

  // Start and target in one cell: the previous path stays.
  manager->findPath(centreX(2), centreZ(2), centreX(2) + 0.5f, centreZ(2) - 0.5f);
  EXPECT_EQ(manager->pathFinder()->pathPoint().size(), 4u);
  EXPECT_EQ(manager->pathFinder()->mPathPoint, 1);
}

TEST_F(MapTest, ManagerAvoidsOnlyBlockedCellsAndCountsCellsOffTheMapAsFree) {
  auto map = fiveByFive();
  auto manager = PathManager::Instance();
  map->setGridInfo(2, 1, MapGridType::Walk_Unable);
  map->setGridInfo(2, 2, MapGridType::Walk_Unable);
  map->setGridInfo(2, 3, MapGridType::Walk_Unable);
  map->setGridInfo(1, 1, MapGridType::Grass);
  EXPECT_FALSE(manager->isWalkable(2, 2));
  EXPECT_TRUE(manager->isWalkable(1, 1));
  EXPECT_TRUE(manager->isWalkable(0, 0));
  EXPECT_TRUE(manager->isWalkable(-1, 0));
  EXPECT_TRUE(manager->isWalkable(5, 5));

  manager->findPath(centreX(0), centreZ(2), centreX(4), centreZ(2));
  EXPECT_EQ(manager->pathFinder()->pathPoint(),
            (Points{{0, 2}, {1, 2}, {1, 1}, {2, 0}, {3, 1}, {4, 2}}));

  // A target off the map is reached over cells that count as free.
  manager->findPath(centreX(4), centreZ(0), centreX(7), centreZ(0));
  EXPECT_EQ(manager->pathFinder()->pathPoint(), (Points{{4, 0}, {5, 0}, {6, 0}, {7, 0}}));
}

TEST_F(MapTest, WalkOverRowsLeftBehindByNewSizesRaisesInsteadOfReadingPastThem) {
  auto map = fiveByFive();
  auto manager = PathManager::Instance();
  map->setGridInfo(1, 2, MapGridType::Walk_Unable);
  map->gridX = 8;  // the rows are still 5 wide
  lhtest::LogCapture log;
  // Cells the rows still hold answer as before, inside a walk and out of it.
  EXPECT_FALSE(manager->isWalkable(1, 2));
  EXPECT_TRUE(manager->isWalkable(8, 2));
  try {
    manager->findPath(centreX(0), centreZ(3), centreX(7), centreZ(3));
    FAIL() << "a walk over column 5 must not read past the rows";
  } catch (const MapError& e) {
    EXPECT_EQ(e.kind(), MapError::Kind::Grid);
  }
  try {
    manager->isWalkable(6, 0);
    FAIL() << "column 6 is not in the rows";
  } catch (const MapError& e) {
    EXPECT_EQ(e.kind(), MapError::Kind::Grid);
  }
}

// The map's cells asked one at a time, as any context is: the walk the manager's rows must
// reproduce.
class AskedOneByOne : public PathFinder::IPathFinder {
 public:
  explicit AskedOneByOne(MapInfo& map) : map_(map) {}
  bool isWalkable(std::int32_t x, std::int32_t y) override {
    return map_.getGridInfo(x, y) != MapGridType::Walk_Unable;
  }

 private:
  MapInfo& map_;
};

// A world point inside cell c of a map at the origin with edge 1 (truncation is toward zero).
float inside(int c) { return static_cast<float>(c) + (c < 0 ? -0.5f : 0.5f); }

struct Ground {
  const char* name;
  int columns, rows;
  int scatter;  // percent of cells blocked at random
  int walls;    // long walls with gaps
};

TEST_F(MapTest, ManagerWalksTheSameOverItsRowsAsOverCellsAskedOneByOne) {
  const Ground grounds[] = {
      {"small and crowded", 12, 9, 35, 0}, {"open field", 320, 260, 4, 0},
      {"rooms", 320, 260, 8, 6},           {"long walls", 700, 500, 2, 12},
      {"narrow strip", 600, 6, 20, 0},
  };
  std::mt19937 random(20240611);
  for (const Ground& g : grounds) {
    SCOPED_TRACE(g.name);
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    auto map = engine::GameObject::create("Ground")->addComponent<MapInfo>();
    map->gridX = g.columns;
    map->gridY = g.rows;
    map->gridSize = 1;
    map->Create();
    std::uniform_int_distribution<int> percent(0, 99), column(0, g.columns - 1), row(0, g.rows - 1);
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < g.columns; ++x)
        if (percent(random) < g.scatter) map->setGridInfo(x, y, MapGridType::Walk_Unable);
    for (int w = 0; w < g.walls; ++w) {
      const int at = w % 2 ? column(random) : row(random), gap = percent(random);
      for (int i = 0; i < (w % 2 ? g.rows : g.columns); ++i)
        if (i < gap || i > gap + 3)
          w % 2 ? map->setGridInfo(at, i, MapGridType::Walk_Unable)
                : map->setGridInfo(i, at, MapGridType::Walk_Unable);
    }
    // Grass is walkable like free ground.
    map->setGridInfo(column(random), row(random), MapGridType::Grass);
    auto manager = PathManager::Instance();
    const auto asked = std::make_shared<AskedOneByOne>(*map);
    PathFinder::SimplePathFinder reference(asked);
    std::uniform_int_distribution<int> near(-40, 40), far(-400, 400);
    for (int q = 0; q < 120; ++q) {
      const int sx = q % 7 == 0 ? column(random) + near(random) : column(random);
      const int sy = row(random);
      // Near targets, far ones, and some off the grid.
      const int ex = sx + (q % 3 ? near(random) : far(random));
      const int ey = sy + (q % 3 ? near(random) : far(random));
      SCOPED_TRACE(testing::Message() << sx << "," << sy << " -> " << ex << "," << ey);
      if (sx == ex && sy == ey) continue;
      manager->findPath(inside(sx), inside(sy), inside(ex), inside(ey));
      reference.findPath(sx, sy, ex, ey);
      ASSERT_EQ(manager->pathFinder()->pathPoint(), reference.pathPoint());
      ASSERT_EQ(manager->pathFinder()->mPathPoint, reference.mPathPoint);
    }
  }
}

TEST_F(MapTest, ManagerWalksTheSameAlongAWallAndFromBlockedOrWalledInStarts) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> blocked;
    int sx, sy, ex, ey;
  };
  std::vector<std::pair<int, int>> wall, edge, pocket, hook;
  for (int x = 50; x <= 650; ++x) wall.push_back({x, 150});
  for (int x = 50; x <= 650; ++x) edge.push_back({x, 2});
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (dx || dy) pocket.push_back({300 + dx, 300 + dy});
  for (int x = 250; x <= 350; ++x) hook.push_back({x, 250});
  for (int y = 200; y <= 250; ++y) hook.push_back({350, y});
  const Case cases[] = {
      {"under a long wall, target far behind it", wall, 300, 149, 300, 450},
      {"under a long wall, target just behind it", wall, 300, 149, 300, 152},
      {"start on the wall", wall, 300, 150, 300, 450},
      {"walled in", pocket, 300, 300, 300, 480},
      {"inside a hook", hook, 300, 249, 300, 400},
      {"along the grid's edge", edge, 300, 1, 300, 300},
      {"beside the grid's edge, target off the grid", edge, 640, 1, 900, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    auto map = engine::GameObject::create("Ground")->addComponent<MapInfo>();
    map->gridX = 700;
    map->gridY = 500;
    map->gridSize = 1;
    map->Create();
    for (auto [x, y] : c.blocked) map->setGridInfo(x, y, MapGridType::Walk_Unable);
    auto manager = PathManager::Instance();
    const auto asked = std::make_shared<AskedOneByOne>(*map);
    PathFinder::SimplePathFinder reference(asked);
    manager->findPath(inside(c.sx), inside(c.sy), inside(c.ex), inside(c.ey));
    reference.findPath(c.sx, c.sy, c.ex, c.ey);
    EXPECT_EQ(manager->pathFinder()->pathPoint(), reference.pathPoint());
    EXPECT_EQ(manager->pathFinder()->mPathPoint, reference.mPathPoint);
  }
}

TEST_F(MapTest, ManagerWalksTheSameWhereTheSideCountsDecide) {
  // A wall a cells to the left and b to the right of the start, the target just behind it:
  // each side walk follows the wall to its end and round it, so the counts that the walker
  // compares grow with a and b and lie close together. Near the grid's corner too, where the
  // cells around the walkers are not all on the grid.
  struct Place {
    const char* name;
    int sx, sy;
  };
  const Place places[] = {{"open ground", 300, 149}, {"at the grid's edge", 30, 1}};
  for (const Place& p : places) {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    auto map = engine::GameObject::create("Ground")->addComponent<MapInfo>();
    map->gridX = 700;
    map->gridY = 500;
    map->gridSize = 1;
    auto manager = PathManager::Instance();
    const auto asked = std::make_shared<AskedOneByOne>(*map);
    PathFinder::SimplePathFinder reference(asked);
    int differentSides = 0;
    for (int a = 6; a <= 26; a += 2)
      for (int b = 5; b <= 27; b += 2) {
        SCOPED_TRACE(testing::Message() << p.name << ": wall " << a << " left, " << b << " right");
        map->Create();
        for (int x = p.sx - a; x <= p.sx + b; ++x)
          map->setGridInfo(x, p.sy + 1, MapGridType::Walk_Unable);
        manager->findPath(inside(p.sx), inside(p.sy), inside(p.sx), inside(p.sy + 3));
        reference.findPath(p.sx, p.sy, p.sx, p.sy + 3);
        ASSERT_EQ(manager->pathFinder()->pathPoint(), reference.pathPoint());
        ASSERT_EQ(manager->pathFinder()->mPathPoint, reference.mPathPoint);
        const auto& path = reference.pathPoint();
        if (path.size() > 1 && path[1].x < static_cast<float>(p.sx)) ++differentSides;
      }
    // Both sides were taken: the counts, not a fixed rule, chose them.
    EXPECT_GT(differentSides, 0) << p.name;
    EXPECT_LT(differentSides, 11 * 12) << p.name;
  }
}

TEST_F(MapTest, ManagerTakesTheFirstActiveMapOfTheScene) {
  auto hidden = engine::GameObject::create("Hidden");
  hidden->setActive(false);
  hidden->addComponent<MapInfo>();
  auto first = fiveByFive();
  engine::GameObject::create("Second")->addComponent<MapInfo>();
  auto manager = engine::GameObject::create("Paths")->addComponent<PathManager>();
  EXPECT_EQ(manager->mapInfo.lock(), first);
  EXPECT_EQ(PathManager::Instance(), manager);

  // Once the map is gone the calls fall back to doing nothing.
  engine::destroy(*first->gameObject());
  frame();
  manager->findPath(0, 0, 5, 5);
  EXPECT_EQ(manager->nextPos(), engine::Vector3(-1, -1, 0));
}

TEST_F(MapTest, DemonstrationLogsThePlanAndStepsCellByCell) {
  fiveByFive();
  auto object = engine::GameObject::create("Walker");
  lhtest::LogCapture log;
  auto test = object->addComponent<PathFinder::PathTest>();
  test->startPos = {centreX(0), centreZ(0)};
  test->endPos = {centreX(3), centreZ(3)};
  frame();  // start
  EXPECT_EQ(object->transform().position(), engine::Vector3(centreX(0), 0, centreZ(0)));
  EXPECT_EQ(log.texts(engine::LogLevel::Info),
            (std::vector<std::string>{"PathTest path point (0, 0)", "PathTest path point (1, 1)",
                                      "PathTest path point (2, 2)", "PathTest path point (3, 3)"}));
  log.clear();
  // Each press of the space key takes one step; holding it does not.
  auto key = [](engine::InputEvent::Kind kind) {
    engine::InputEvent e;
    e.kind = kind;
    e.name = "space";
    engine::Input::inject(e);
  };
  key(engine::InputEvent::Kind::KeyDown);
  frame();
  EXPECT_EQ(object->transform().position(), engine::Vector3(centreX(1), 0, centreZ(1)));
  frame();
  EXPECT_EQ(object->transform().position(), engine::Vector3(centreX(1), 0, centreZ(1)));
  key(engine::InputEvent::Kind::KeyUp);
  key(engine::InputEvent::Kind::KeyDown);
  frame();
  frame();
  EXPECT_EQ(object->transform().position(), engine::Vector3(centreX(2), 0, centreZ(2)));
  engine::Input::reset();
  EXPECT_TRUE(log.has("PathTest next pos (15, 25, 0)"));
  // From (2, 2) the plan is a single step, which gives no next point: the walker stays on the
  // map instead of jumping to the centre of cell (-1, -1).
  test->stepOnce();
  EXPECT_EQ(object->transform().position(), engine::Vector3(centreX(2), 0, centreZ(2)));
  EXPECT_TRUE(log.has("PathTest next pos (9, 19, 0)"));
}

}  // namespace
