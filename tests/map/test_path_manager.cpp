#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "map/MapError.h"
#include "map/MapGridType.h"
#include "map/MapInfo.h"
#include "map/PathManager.h"
#include "map/PathTest.h"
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
  test->stepOnce();
  EXPECT_EQ(object->transform().position(), engine::Vector3(centreX(1), 0, centreZ(1)));
  test->stepOnce();
  EXPECT_EQ(object->transform().position(), engine::Vector3(centreX(2), 0, centreZ(2)));
  EXPECT_TRUE(log.has("PathTest next pos (15, 25, 0)"));
  // From (2, 2) the plan is a single step, which gives no next point: the walker stays on the
  // map instead of jumping to the centre of cell (-1, -1).
  test->stepOnce();
  EXPECT_EQ(object->transform().position(), engine::Vector3(centreX(2), 0, centreZ(2)));
  EXPECT_TRUE(log.has("PathTest next pos (9, 19, 0)"));
}

}  // namespace
