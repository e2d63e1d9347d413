#include "map/PathManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/SceneManager.h"
#include "map/GridIndex.h"
#include "map/MapError.h"
#include "map/MapGridType.h"

namespace PathFinder {

PathManager::PathManager() : _pathFinder(std::make_shared<SimplePathFinder>()) {}

PathManager::PathManager(const PathManager& other)
    : Orl::Singleton<PathManager>(other),
      IPathFinder(other),
      mapInfo(other.mapInfo),
      _pathFinder(std::make_shared<SimplePathFinder>()),
      luaGlobalFun(other.luaGlobalFun) {}

void PathManager::awake() {
  Orl::Singleton<PathManager>::awake();
  mapInfo = engine::findObjectOfType<MapInfo>();
  // The finder asks this component about cells for as long as the component lives.
  _pathFinder->context =
      std::shared_ptr<IPathFinder>(shared_from_this(), static_cast<IPathFinder*>(this));
}

std::shared_ptr<MapInfo> PathManager::map() const {
  auto map = mapInfo.lock();
  // A destroyed map reads as none, even while something still holds it.
  if (map && map->isDestroyed()) return nullptr;
  return map;
}

void PathManager::findPath(float x, float z, float tx, float tz) {
  auto map = this->map();
  if (!map) return;
  const std::int32_t sx = map->getGridXByWorldX(x);
  const std::int32_t sy = map->getGridYByWorldZ(z);
  const std::int32_t ex = map->getGridXByWorldX(tx);
  const std::int32_t ey = map->getGridYByWorldZ(tz);
  if (sx == ex && sy == ey) return;
  _pathFinder->findPath(sx, sy, ex, ey);
}

engine::Vector3 PathManager::nextPos() {
  auto map = this->map();
  if (!map) return {-1, -1, 0};
  const engine::Vector2 p = _pathFinder->nextPathPoint();
  return {map->getWorldXByGridX(GridIndex::truncate(p.x)),
          map->getWorldZByGridY(GridIndex::truncate(p.y)), 0};
}

bool PathManager::isWalkable(std::int32_t x, std::int32_t y) {
  auto map = this->map();
  if (!map) MapError::raise(MapError::Kind::NoMap, "PathManager: no MapInfo to ask about cells");
  return map->getGridInfo(x, y) != MapGridType::Walk_Unable;
}

std::optional<GridCells> PathManager::gridCells() {
  auto map = this->map();
  if (!map) return std::nullopt;
  // getGridInfo gives -1 off the grid, which is not Walk_Unable: GridCells answers the same.
  // Nothing runs during the walk that could destroy the map or change its rows.
  return GridCells(map->gridInfo, map->gridX, map->gridY, MapGridType::Walk_Unable, *this);
}

void PathManager::registerType() {
  // mapInfo is looked up on awake, so a scene has nothing to set.
  engine::ComponentRegistry::instance().add<PathManager>();
}

}  // namespace PathFinder
