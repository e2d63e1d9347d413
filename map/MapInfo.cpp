/*
 * Keeps a ground-plane grid whose cell types sit in rows (gridInfo[y][x]) while cells are named by
 * one column-major index, y + x * gridY. awake() leads to CreateOrLoad(), which either makes
 * zeroed rows or parses mapInfoCfg and hands the result to load(). load() stores the sizes, moves
 * the object, makes new rows and then applies the index lists, in that order, because the indices
 * can only be split once gridY is known. The queries convert between world position, cell and
 * index using the current sizes and the object's current position.
 */
#include "map/MapInfo.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "map/GridIndex.h"
#include "map/GridRows.h"
#include "map/LayoutIndices.h"
#include "map/LayoutNumber.h"
#include "map/MapError.h"
#include "map/MapGridType.h"
#include "map/SceneInfo.h"

namespace {

// A linear search for the first match; -1 means the value is absent.
std::int32_t positionOf(const std::vector<std::int32_t>& list, std::int32_t value) {
  auto it = std::find(list.begin(), list.end(), value);
  return it == list.end() ? -1 : static_cast<std::int32_t>(it - list.begin());
}

void addUnique(std::vector<std::int32_t>& list, std::int32_t value) {
  if (positionOf(list, value) < 0) list.push_back(value);
}

// addUnique for each value in turn; a set of what is there already when the lists are long.
void addAllUnique(std::vector<std::int32_t>& list, const std::vector<std::int32_t>& values) {
  // Up to 64 values in all, repeated linear searches are used. Beyond that the cost would grow
  // with the square of the length, so a hash set answers the membership test. Both ways keep the
  // first occurrence of a value and the order of insertion.
  if (list.size() + values.size() <= 64) {
    for (std::int32_t value : values) addUnique(list, value);
    return;
  }
  std::unordered_set<std::int32_t> present(list.begin(), list.end());
  for (std::int32_t value : values)
    if (present.insert(value).second) list.push_back(value);
}

// Erases one match at most, which is enough as long as values enter the list through addUnique or
// addAllUnique. An absent value changes nothing.
void removeValue(std::vector<std::int32_t>& list, std::int32_t value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end()) list.erase(it);
}

}  // namespace

void MapInfo::awake() {
  try {
    CreateOrLoad();
  } catch (const MapError&) {
    // Already logged; the scene goes on with whatever the layout set up.
  }
}

void MapInfo::CreateOrLoad() {
  // load() only adds to the lists, so without this a second call would keep marks from the
  // previous layout.
  shelters.clear();
  waters.clear();
  if (!mapInfoCfg.empty()) {
    LoadByCfg(mapInfoCfg);
  } else {
    Create();
  }
}

void MapInfo::LoadByCfg(const std::string& text) { load(SceneInfo::gridFromJson(text)); }

void MapInfo::load(const SceneGrid& grid) {
  // Refused before the sizes are stored: a grid that cannot be made must not stay behind in
  // gridX / gridY, where every later Create would be refused too.
  GridRows::refuseOversized(grid.mapGridX, grid.mapGridY);
  const std::int32_t columns = LayoutNumber::parseInt("mapGridX", grid.mapGridX);
  // Zero and negative counts become 1, which also keeps gridY usable as a divisor below.
  gridX = columns > 1 ? columns : 1;
  const std::int32_t rows = LayoutNumber::parseInt("mapGridY", grid.mapGridY);
  gridY = rows > 1 ? rows : 1;
  const float size = LayoutNumber::parseFloat("mapGridSize", grid.mapGridSize);
  // The comparison is false for zero, negative and NaN sizes alike, so the world-to-cell division
  // never gets one of them from a layout.
  gridSize = size > 0 ? size : 1;
  const float offsetX = LayoutNumber::parseFloat("mapOffsetX", grid.mapOffsetX);
  const float offsetZ = LayoutNumber::parseFloat("mapOffsetY", grid.mapOffsetY);
  // The layout's second offset is world z, and the object's height is reset to 0. Without a
  // transform the offset is dropped and origin() stays at zero.
  if (auto* t = transform()) t->setPosition({offsetX, 0, offsetZ});
  Create();

  // gridX and gridY are at least 1 and the rows were just made for them.
  const auto mark = [this](const LayoutIndices& indices, const char* member, std::int32_t type) {
    const std::vector<std::int32_t>& values = indices.values();
    for (std::size_t i = 0; i < values.size(); ++i) {
      // With gridX 3 and gridY 4, index 7 is column 7 / 4 = 1, row 7 % 4 = 3. Index 12 gives
      // column 3 and is refused. Index -1 gives column 0 but row -1, so the sign test on y is what
      // catches it.
      const std::int32_t x = values[i] / gridY;
      const std::int32_t y = values[i] % gridY;
      if (x < 0 || y < 0 || x >= gridX || y >= gridY)
        MapError::raise(MapError::Kind::Index, "map layout: " + std::string(member) + " index " +
                                                   indices.text(i) + " is outside the " +
                                                   std::to_string(gridX) + " x " +
                                                   std::to_string(gridY) + " grid");
      gridInfo[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = type;
    }
    // The readable indices are applied first and the unreadable one is reported afterwards, so
    // cells marked up to here stay marked when this throws.
    if (const auto& refused = indices.refused()) LayoutNumber::refuseInt(member, *refused);
  };
  mark(grid.unableGrids, "unableGrids", MapGridType::Walk_Unable);
  // Grass is applied second, so an index found in both lists ends up as Grass and no longer blocks
  // paths.
  mark(grid.grassGrids, "grassGrids", MapGridType::Grass);

  // Each index goes in as given (x and y back from it give the same index), once.
  const auto add = [](std::vector<std::int32_t>& list, const LayoutIndices& indices,
                      const char* member) {
    // Unlike the cell types, these indices are not checked against the grid. Entries already in
    // the list are not converted either, so after a change of gridY they name other cells.
    addAllUnique(list, indices.values());
    if (const auto& refused = indices.refused()) LayoutNumber::refuseInt(member, *refused);
  };
  add(shelters, grid.shelters, "shelters");
  add(waters, grid.waters, "waters");
}

void MapInfo::Reload(const std::string& text) {
  // Parsing and the size check come before the first change, so text refused by either leaves the
  // cells, lists and mapInfoCfg untouched. If load() stops later, the old cells and lists are
  // already gone.
  const SceneGrid grid = SceneInfo::gridFromJson(text);
  GridRows::refuseOversized(grid.mapGridX, grid.mapGridY);
  shelters.clear();
  waters.clear();
  mapInfoCfg.clear();
  Create();
  load(grid);
}

void MapInfo::NewCreate() {
  mapInfoCfg.clear();
  Create();
}

// Replaces the rows as a whole, so earlier setGridInfo() changes are lost. Assigning gridX or
// gridY does not resize anything until this runs.
void MapInfo::Create() { gridInfo = GridRows::create(gridX, gridY); }

// Read afresh on each conversion, so moving the object moves the whole grid with it.
engine::Vector3 MapInfo::origin() const {
  const auto* t = transform();
  return t ? t->position() : engine::Vector3(0, 0, 0);
}

float MapInfo::getWorldXByGridX(std::int32_t x) const {
  // With gridSize 2 and origin x 10, column 3 has its centre at 6 + 1 + 10 = 17;
  // getGridXByWorldX(17) computes 7 / 2 = 3.5 and returns to column 3.
  return gridSize * static_cast<float>(x) + gridSize * 0.5f + origin().x;
}

float MapInfo::getWorldZByGridY(std::int32_t y) const {
  return gridSize * static_cast<float>(y) + gridSize * 0.5f + origin().z;
}

std::int32_t MapInfo::getGridXByWorldX(float x) const {
  return GridIndex::truncate((x - origin().x) / gridSize);
}

std::int32_t MapInfo::getGridYByWorldZ(float z) const {
  return GridIndex::truncate((z - origin().z) / gridSize);
}

std::int32_t MapInfo::getGridXByIndex(std::int32_t index) const {
  return GridIndex::xOf(index, gridY);
}

std::int32_t MapInfo::getGridYByIndex(std::int32_t index) const {
  return GridIndex::yOf(index, gridY);
}

std::int32_t MapInfo::getIndexByGridYX(std::int32_t i, std::int32_t j) const {
  return GridIndex::indexOf(i, j, gridY);
}

std::int32_t MapInfo::getIndexByWorldXZ(float x, float z) const {
  // The row goes first and the column second. A point outside the grid can yield the index of a
  // real cell: with gridY 3, column 0 and row 3 give 3, which is also column 1, row 0.
  return GridIndex::indexOf(getGridYByWorldZ(z), getGridXByWorldX(x), gridY);
}

std::int32_t MapInfo::getGridInfo(std::int32_t gx, std::int32_t gy) {
  // Tested before the rows are touched, so an outside cell gives -1 even while no grid has been
  // created; an inside cell raises MapError then.
  if (gx < 0 || gy < 0 || gx >= gridX || gy >= gridY) return -1;
  return GridRows::at(gridInfo, gx, gy);
}

void MapInfo::setGridInfo(std::int32_t gx, std::int32_t gy, std::int32_t gridType) {
  if (gx < 0 || gy < 0 || gx >= gridX || gy >= gridY) return;
  GridRows::at(gridInfo, gx, gy) = gridType;
}

std::int32_t MapInfo::getGridInfoByWorldXZ(float x, float z) {
  return getGridInfo(getGridXByWorldX(x), getGridYByWorldZ(z));
}

std::vector<std::int32_t> MapInfo::getSurroundGrids(std::int32_t index, std::int32_t range) const {
  return GridIndex::surround(index, range, gridX, gridY);
}

std::int32_t MapInfo::hasSelter(std::int32_t value) const { return positionOf(shelters, value); }

void MapInfo::addSelter(std::int32_t x, std::int32_t y) {
  // The parameters are x, y but indexOf takes the row first, hence the swap. removeSelter,
  // addWater and removeWater must build the index the same way or they would miss each other's
  // entries.
  addUnique(shelters, GridIndex::indexOf(y, x, gridY));
}

void MapInfo::removeSelter(std::int32_t x, std::int32_t y) {
  removeValue(shelters, GridIndex::indexOf(y, x, gridY));
}

std::int32_t MapInfo::hasWater(std::int32_t value) const { return positionOf(waters, value); }

void MapInfo::addWater(std::int32_t x, std::int32_t y) {
  addUnique(waters, GridIndex::indexOf(y, x, gridY));
}

void MapInfo::removeWater(std::int32_t x, std::int32_t y) {
  removeValue(waters, GridIndex::indexOf(y, x, gridY));
}

void MapInfo::registerType() {
  // awake() empties shelters and waters and, unless the layout is refused, rebuilds gridInfo, so
  // scene values for these three do not last; a lasting layout belongs in mapInfoCfg.
  engine::ComponentRegistry::instance()
      .add<MapInfo>()
      .field("gridX", &MapInfo::gridX)
      .field("gridY", &MapInfo::gridY)
      .field("gridSize", &MapInfo::gridSize)
      .field("isEditor", &MapInfo::isEditor)
      .field("showShelters", &MapInfo::showShelters)
      .field("showWaters", &MapInfo::showWaters)
      .field("gridColor", &MapInfo::gridColor)
      .field("unableColor", &MapInfo::unableColor)
      .field("grassColor", &MapInfo::grassColor)
      .field("gridInfo", &MapInfo::gridInfo)
      .field("shelters", &MapInfo::shelters)
      .field("waters", &MapInfo::waters)
      .field("mapInfoCfg", &MapInfo::mapInfoCfg);
}
