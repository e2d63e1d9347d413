// Feeds arbitrary texts to the grid map layout readers, then plans a path over what loaded.
// Only MapError may leave the library; anything else, or a broken invariant, stops here.
//
// Input: byte 0 picks the reader (even: ground-plane map, odd: x/y-plane map) and the path
// query's target corner; the rest is the layout text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "map/MapError.h"
#include "map/MapInfo.h"
#include "map/MapInfo2D.h"
#include "map/SimplePathFinder.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// The path finder's view of a ground-plane map, as PathManager gives it.
class MapCells : public PathFinder::IPathFinder {
 public:
  explicit MapCells(MapInfo& map) : map_(map) {}
  bool isWalkable(std::int32_t x, std::int32_t y) override { return map_.getGridInfo(x, y) != 2; }

 private:
  MapInfo& map_;
};

template <class Map>
void checkGrid(Map& map, std::int32_t maxType) {
  check(map.gridX >= 1 && map.gridY >= 1);
  check(map.gridInfo.size() == static_cast<std::size_t>(map.gridY));
  for (const auto& row : map.gridInfo) {
    check(row.size() == static_cast<std::size_t>(map.gridX));
    for (std::int32_t cell : row) check(cell >= 0 && cell <= maxType);
  }
  check(map.getGridInfo(-1, 0) == -1 && map.getGridInfo(0, map.gridY) == -1);
}

bool unique(std::vector<std::int32_t> list) {
  std::sort(list.begin(), list.end());
  return std::adjacent_find(list.begin(), list.end()) == list.end();
}

void ground(MapInfo& map, const std::string& text, bool farCorner) {
  try {
    map.Reload(text);
  } catch (const MapError&) {
    return;
  }
  checkGrid(map, 2);
  check(map.gridSize > 0);
  check(unique(map.shelters) && unique(map.waters));

  auto cells = std::make_shared<MapCells>(map);
  PathFinder::SimplePathFinder finder(cells);
  const std::int32_t ex = farCorner ? map.gridX - 1 : map.gridX / 2;
  const std::int32_t ey = farCorner ? map.gridY - 1 : map.gridY + 3;
  finder.findPath(0, 0, ex, ey);
  const auto& path = finder.pathPoint();
  check(path.size() <= 99);
  check(finder.mPathPoint == (path.empty() ? 0 : static_cast<std::int32_t>(path.size()) - 1));
  for (std::size_t i = 1; i < path.size(); ++i) {
    const auto step = path[i] - path[i - 1];
    check(std::max(std::abs(step.x), std::abs(step.y)) == 1.0f);
    check(cells->isWalkable(static_cast<std::int32_t>(path[i].x),
                            static_cast<std::int32_t>(path[i].y)));
  }
  for (std::int32_t index : map.getSurroundGrids(map.gridY + 1, 2)) {
    check(index >= 0 && index < map.gridX * map.gridY);
  }
}

void flat(Map2D::MapInfo2D& map, const std::string& text) {
  try {
    map.Reload(text);
  } catch (const MapError&) {
    return;
  }
  checkGrid(map, 2);
  check(map.gridSizeX > 0 && map.gridSizeY > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    engine::Engine::instance().setDeterministic(true);
    return true;
  }();
  (void)ready;
  static std::shared_ptr<MapInfo> groundMap =
      engine::GameObject::create("Ground")->addComponent<MapInfo>();
  static std::shared_ptr<Map2D::MapInfo2D> flatMap =
      engine::GameObject::create("Flat")->addComponent<Map2D::MapInfo2D>();
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    ground(*groundMap, text, (data[0] & 2) != 0);
  } else {
    flat(*flatMap, text);
  }
  return 0;
}
