/*
 * Keeps a grid of cells in the world x/y plane, with separate cell width and height and no lists
 * beside the cell types. awake() reaches load() through CreateOrLoad() when mapInfoCfg holds a
 * layout, and otherwise just makes zeroed rows. load() fixes the sizes and the object's position,
 * makes the rows and then writes the unusable and built cells into them by index. The conversions
 * share gridY as the index stride and the object's position as the origin, so changing either
 * changes what existing indices and coordinates mean.
 */
#include "map/MapInfo2D.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "map/GridIndex.h"
#include "map/GridRows.h"
#include "map/LayoutIndices.h"
#include "map/LayoutNumber.h"
#include "map/MapError.h"
#include "map/MapGridType2D.h"
#include "map/MapOutputData.h"

namespace Map2D {

void MapInfo2D::awake() {
  try {
    CreateOrLoad();
  } catch (const MapError&) {
    // Already logged; the scene goes on with whatever the layout set up.
  }
}

void MapInfo2D::CreateOrLoad() {
  // There is nothing to empty first: both branches replace gridInfo, the only place where cell
  // marks are kept.
  if (!mapInfoCfg.empty()) {
    LoadByCfg(mapInfoCfg);
  } else {
    Create();
  }
}

// The text is parsed into a record before load() sees it, which lets Reload() check the same
// record first and then pass it on without parsing twice.
void MapInfo2D::LoadByCfg(const std::string& text) { load(MapOutputData::gridFromJson(text)); }

void MapInfo2D::load(const MapOutputGrid& grid) {
  // Refused before the sizes are stored, as for MapInfo.
  GridRows::refuseOversized(grid.mapGridX, grid.mapGridY);
  const std::int32_t columns = LayoutNumber::parseInt("mapGridX", grid.mapGridX);
  // Counts below 1 become 1. The index split below divides by gridY, so it must not be zero.
  gridX = columns > 1 ? columns : 1;
  const std::int32_t rows = LayoutNumber::parseInt("mapGridY", grid.mapGridY);
  gridY = rows > 1 ? rows : 1;
  const float width = LayoutNumber::parseFloat("mapGridSizeX", grid.mapGridSizeX);
  // A width or height that is not above zero falls back to 1, because the world-to-cell
  // conversions divide by it.
  gridSizeX = width > 0 ? width : 1;
  const float height = LayoutNumber::parseFloat("mapGridSizeY", grid.mapGridSizeY);
  gridSizeY = height > 0 ? height : 1;
  const float offsetX = LayoutNumber::parseFloat("mapOffsetX", grid.mapOffsetX);
  const float offsetY = LayoutNumber::parseFloat("mapOffsetY", grid.mapOffsetY);
  // The offset goes to x and y, and the object's z is reset to 0. This happens before the indices
  // are checked, so a layout with a bad index has still moved the object.
  if (auto* t = transform()) t->setPosition({offsetX, offsetY, 0});
  Create();

  // gridX and gridY are at least 1 and the rows were just made for them.
  const auto mark = [this](const LayoutIndices& indices, const char* member, std::int32_t type) {
    const std::vector<std::int32_t>& values = indices.values();
    for (std::size_t i = 0; i < values.size(); ++i) {
      // With gridX 5 and gridY 3, index 10 is column 10 / 3 = 3, row 10 % 3 = 1. Index 15 would be
      // column 5 and raises the error, leaving the cells before it marked.
      const std::int32_t x = values[i] / gridY;
      const std::int32_t y = values[i] % gridY;
      if (x < 0 || y < 0 || x >= gridX || y >= gridY)
        MapError::raise(MapError::Kind::Index, "map layout: " + std::string(member) + " index " +
                                                   indices.text(i) + " is outside the " +
                                                   std::to_string(gridX) + " x " +
                                                   std::to_string(gridY) + " grid");
      gridInfo[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = type;
    }
    if (const auto& refused = indices.refused()) LayoutNumber::refuseInt(member, *refused);
  };
  mark(grid.unableGrids, "unableGrids", MapGridType2D::Unable);
  // Applied last, so a cell named in both lists ends up as Builded.
  mark(grid.buildedGrids, "buildedGrids", MapGridType2D::Builded);
}

void MapInfo2D::Reload(const std::string& text) {
  const MapOutputGrid grid = MapOutputData::gridFromJson(text);
  // load() repeats this check, but by then mapInfoCfg and the cells would be gone; testing here
  // keeps the old map when the new one is too large.
  GridRows::refuseOversized(grid.mapGridX, grid.mapGridY);
  mapInfoCfg.clear();
  Create();
  load(grid);
}

void MapInfo2D::NewCreate() {
  // With the text gone, a later CreateOrLoad() also makes an empty grid instead of bringing the
  // layout back.
  mapInfoCfg.clear();
  Create();
}

void MapInfo2D::Create() { gridInfo = GridRows::create(gridX, gridY); }

// An object without a transform puts the grid's corner at the world origin.
engine::Vector3 MapInfo2D::origin() const {
  const auto* t = transform();
  return t ? t->position() : engine::Vector3(0, 0, 0);
}

float MapInfo2D::getWorldXByGridX(std::int32_t x) const {
  return origin().x + gridSizeX * static_cast<float>(x);
}

float MapInfo2D::getWorldXByGridXCenter(std::int32_t x) const {
  // With gridSizeX 1 and origin x 5, column 2 starts at 7 and has its centre at 7.5.
  return gridSizeX * 0.5f + (origin().x + gridSizeX * static_cast<float>(x));
}

float MapInfo2D::getWorldYByGridY(std::int32_t y) const {
  return origin().y + gridSizeY * static_cast<float>(y);
}

float MapInfo2D::getWorldYByGridYCenter(std::int32_t y) const {
  return gridSizeY * 0.5f + (origin().y + gridSizeY * static_cast<float>(y));
}

std::int32_t MapInfo2D::getGridXByWorldX(float x) const {
  // Truncation makes column 0 reach one cell to the left of the origin as well. A coordinate
  // exactly on a column edge may round into the column before it, so the centre is the better
  // input for a round trip.
  return GridIndex::truncate((x - origin().x) / gridSizeX);
}

std::int32_t MapInfo2D::getGridYByWorldY(float y) const {
  return GridIndex::truncate((y - origin().y) / gridSizeY);
}

std::int32_t MapInfo2D::getGridXByIndex(std::int32_t index) const {
  return GridIndex::xOf(index, gridY);
}

std::int32_t MapInfo2D::getGridYByIndex(std::int32_t index) const {
  return GridIndex::yOf(index, gridY);
}

std::int32_t MapInfo2D::getIndexByGridYX(std::int32_t i, std::int32_t j) const {
  return GridIndex::indexOf(i, j, gridY);
}

std::int32_t MapInfo2D::getIndexByWorldXY(float x, float z) const {
  // z is a world y here and selects the row. Nothing is clamped, so check the cell first if the
  // point may lie outside.
  return GridIndex::indexOf(getGridYByWorldY(z), getGridXByWorldX(x), gridY);
}

std::int32_t MapInfo2D::getGridInfo(std::int32_t gx, std::int32_t gy) {
  if (gx < 0 || gy < 0 || gx >= gridX || gy >= gridY) return -1;
  return GridRows::at(gridInfo, gx, gy);
}

void MapInfo2D::setGridInfo(std::int32_t gx, std::int32_t gy, std::int32_t value) {
  // Stricter than MapInfo, which ignores such a cell: here a caller must be ready for MapError, or
  // test with getGridInfo() for -1 first.
  if (gx < 0 || gy < 0 || gx >= gridX || gy >= gridY)
    MapError::raise(MapError::Kind::Index, "map: cell (" + std::to_string(gx) + ", " +
                                               std::to_string(gy) + ") is outside the " +
                                               std::to_string(gridX) + " x " +
                                               std::to_string(gridY) + " grid");
  GridRows::at(gridInfo, gx, gy) = value;
}

std::int32_t MapInfo2D::getGridInfoByWorldXY(float x, float y) {
  // A point outside the grid comes back as -1 through getGridInfo(), except in the strip of one
  // cell that truncation adds to column 0 and row 0.
  return getGridInfo(getGridXByWorldX(x), getGridYByWorldY(y));
}

std::vector<std::int32_t> MapInfo2D::getSurroundGrids(std::int32_t index,
                                                      std::int32_t range) const {
  return GridIndex::surround(index, range, gridX, gridY);
}

void MapInfo2D::registerType() {
  engine::ComponentRegistry::instance()
      .add<MapInfo2D>()
      .field("gridX", &MapInfo2D::gridX)
      .field("gridY", &MapInfo2D::gridY)
      .field("gridSizeX", &MapInfo2D::gridSizeX)
      .field("gridSizeY", &MapInfo2D::gridSizeY)
      .field("isEditor", &MapInfo2D::isEditor)
      .field("gridColor", &MapInfo2D::gridColor)
      .field("unableColor", &MapInfo2D::unableColor)
      .field("buildColor", &MapInfo2D::buildColor)
      .field("gridInfo", &MapInfo2D::gridInfo)
      .field("mapInfoCfg", &MapInfo2D::mapInfoCfg);
}

}  // namespace Map2D
