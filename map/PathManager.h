#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Values.h"
#include "host/OrlSingleton.h"
#include "map/IPathFinder.h"
#include "map/MapInfo.h"
#include "map/SimplePathFinder.h"
#include "script/FunctionRef.h"

namespace PathFinder {

// The scripts' entry to path finding over the scene's MapInfo, and the finder's context:
// a cell may be entered unless the map marks it Walk_Unable (cells outside the grid may).
// A scene singleton (Instance() finds it or makes an object for it). On awake it takes the
// first MapInfo in the loaded scenes; the map is not looked up again. Main thread.
class PathManager : public Orl::Singleton<PathManager>, public IPathFinder {
 public:
  PathManager();
  // A copy gets a finder of its own (its context is set on awake).
  PathManager(const PathManager& other);

  std::weak_ptr<MapInfo> mapInfo;
  std::shared_ptr<SimplePathFinder> _pathFinder;
  // Held for scripts; nothing in the host calls it.
  script::FunctionRef luaGlobalFun;

  void awake() override;

  // World start (x, z) and target (tx, tz) on the ground plane. Nothing without a map, and
  // nothing when both fall in the same cell (the previous path stays).
  void findPath(float x, float z, float tx, float tz);
  // The centre of the next step as (world x, world z, 0); (-1, -1, 0) without a map. Once no
  // step is left it is the centre of cell (-1, -1).
  engine::Vector3 nextPos();
  // MapError(NoMap) without a map.
  bool isWalkable(std::int32_t x, std::int32_t y) override;
  // The map's rows, read with the same answers as isWalkable; none without a map (the first
  // question then reports it).
  std::optional<GridCells> gridCells() override;
  std::shared_ptr<PathFiner> pathFinder() const { return _pathFinder; }

  static void registerType();

 private:
  std::shared_ptr<MapInfo> map() const;
};

}  // namespace PathFinder
