/*
 * Drives PathManager from a scene object. The first frame's plan is only logged; after that each
 * key press goes through stepOnce, which plans again from wherever the object stands and takes one
 * step. The plan lives in the manager's finder, not here.
 */
#include "map/PathTest.h"

#include <cstdio>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "map/PathManager.h"

namespace PathFinder {

namespace {

std::string text(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

}  // namespace

void PathTest::start() {
  transform()->setPosition({startPos.x, 0, startPos.y});
  auto manager = PathManager::Instance();
  manager->findPath(startPos.x, startPos.y, endPos.x, endPos.y);
  for (const auto& p : manager->pathFinder()->pathPoint())
    engine::Log::info("PathTest path point (" + text(p.x) + ", " + text(p.y) + ")");
}

void PathTest::update() {
  if (engine::Input::getKeyDown("space")) stepOnce();
}

void PathTest::stepOnce() {
  auto* t = transform();
  if (!t) return;
  auto manager = PathManager::Instance();
  const engine::Vector3 here = t->position();
  manager->findPath(here.x, here.z, endPos.x, endPos.y);
  // Read before nextPos, which counts down: at a counter of 2 it hands out the step and leaves 1,
  // so asking afterwards would report no step.
  const bool hasStep = manager->pathFinder()->hasNextPathPoint();
  const engine::Vector3 next = manager->nextPos();
  engine::Log::info("PathTest next pos (" + text(next.x) + ", " + text(next.y) + ", " +
                    text(next.z) + ")");
  // nextPos carries world z in its y, so that value goes to z and the height becomes 0.
  if (hasStep) t->setPosition({next.x, 0, next.y});
}

void PathTest::registerType() {
  engine::ComponentRegistry::instance()
      .add<PathTest>()
      .field("mapInfo", &PathTest::mapInfo)
      .field("startPos", &PathTest::startPos)
      .field("endPos", &PathTest::endPos);
}

}  // namespace PathFinder
