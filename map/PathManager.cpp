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
  // The walk asks about hundreds of cells; each answer comes from the map held here.
  struct Walking {
    MapInfo*& slot;
    ~Walking() { slot = nullptr; }
  } walking{walking_};
  walking_ = map.get();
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
  if (walking_) {
    // The walk's hot path: the same answer as getGridInfo without two calls per cell. Rows
    // that no longer match the sizes take the checked way, which raises.
    const MapInfo& m = *walking_;
    if (x < 0 || y < 0 || x >= m.gridX || y >= m.gridY) return -1 != MapGridType::Walk_Unable;
    const auto row = static_cast<std::size_t>(y);
    const auto column = static_cast<std::size_t>(x);
    if (row < m.gridInfo.size() && column < m.gridInfo[row].size())
      return m.gridInfo[row][column] != MapGridType::Walk_Unable;
    return walking_->getGridInfo(x, y) != MapGridType::Walk_Unable;
  }
  auto map = this->map();
  if (!map) MapError::raise(MapError::Kind::NoMap, "PathManager: no MapInfo to ask about cells");
  return map->getGridInfo(x, y) != MapGridType::Walk_Unable;
}

void PathManager::registerType() {
  // mapInfo is looked up on awake, so a scene has nothing to set.
  engine::ComponentRegistry::instance().add<PathManager>();
}

}  // namespace PathFinder
