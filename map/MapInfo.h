#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"

struct SceneGrid;

// A grid of square cells on the ground plane (world x and z), one int32 cell type
// (MapGridType) per cell, plus two lists of marked cells: shelters and waters.
//
// The origin is the world position of the carrying object (x and z); loading a layout moves
// the object there. Cell indices are y + x * gridY (see GridIndex). On awake the component
// calls CreateOrLoad(). Failures reach the caller as MapError (logged first): layout errors,
// and cell access while the rows are missing or no longer match gridX / gridY. Main thread.
class MapInfo : public engine::ComponentOf<MapInfo> {
 public:
  std::int32_t gridX = 3;  // columns, along world x
  std::int32_t gridY = 3;  // rows, along world z
  float gridSize = 2;      // cell edge, world units
  // Editor display only; nothing at run time reads these.
  bool isEditor = true;
  bool showShelters = false;
  bool showWaters = false;
  engine::Color gridColor{0, 1, 0, 1};
  engine::Color unableColor{1, 0, 0, 0.5f};
  engine::Color grassColor{0, 1, 0, 0.6f};
  // gridY rows of gridX cell types, gridInfo[y][x]; empty until created.
  std::vector<std::vector<std::int32_t>> gridInfo;
  std::vector<std::int32_t> shelters;  // cell indices, no duplicates, in insertion order
  std::vector<std::int32_t> waters;
  // The JSON text of the layout loaded on awake (empty: none). Kept as text so that it can be
  // set from a scene field, a script, or a text asset of a bundle.
  std::string mapInfoCfg;

  void awake() override;

  // Empties shelters and waters, then LoadByCfg(mapInfoCfg) if set, else Create().
  void CreateOrLoad();
  // Reads a layout (SceneInfo JSON): sizes, origin, cell types, shelters and waters. The lists
  // are added to, not emptied. MapError(Json) for text that is not such an object and
  // MapError(Grid) for a grid over GridRows::kMaxCells, both before any change;
  // MapError(Number) / MapError(Index) part way, keeping what was set before.
  void LoadByCfg(const std::string& text);
  // Empties the lists, clears mapInfoCfg, Create(), then LoadByCfg(text). A layout that
  // LoadByCfg refuses before any change leaves the map as it was here too.
  void Reload(const std::string& text);
  // Clears mapInfoCfg and Create(); the lists stay.
  void NewCreate();
  // gridY new rows of gridX zeros.
  void Create();

  // Centre of column x / row y in world units.
  float getWorldXByGridX(std::int32_t x) const;
  float getWorldZByGridY(std::int32_t y) const;
  // Column / row of a world coordinate, truncated toward zero (a point just left of the
  // origin is column 0).
  std::int32_t getGridXByWorldX(float x) const;
  std::int32_t getGridYByWorldZ(float z) const;
  std::int32_t getGridXByIndex(std::int32_t index) const;
  std::int32_t getGridYByIndex(std::int32_t index) const;
  // i is the row (y), j the column (x).
  std::int32_t getIndexByGridYX(std::int32_t i, std::int32_t j) const;
  // No bounds check.
  std::int32_t getIndexByWorldXZ(float x, float z) const;
  // -1 for a cell outside gridX x gridY.
  std::int32_t getGridInfo(std::int32_t gx, std::int32_t gy);
  // A cell outside gridX x gridY is ignored.
  void setGridInfo(std::int32_t gx, std::int32_t gy, std::int32_t gridType);
  std::int32_t getGridInfoByWorldXZ(float x, float z);
  // Cells within `range` of the cell `index` (circle, centre included), column by column.
  // MapError(Grid) instead of an answer of more than GridRows::kMaxCells cells.
  std::vector<std::int32_t> getSurroundGrids(std::int32_t index, std::int32_t range) const;

  // Position of cell index `value` in shelters, or -1.
  std::int32_t hasSelter(std::int32_t value) const;
  // Adds / removes index y + x * gridY; no bounds check.
  void addSelter(std::int32_t x, std::int32_t y);
  void removeSelter(std::int32_t x, std::int32_t y);
  std::int32_t hasWater(std::int32_t value) const;
  void addWater(std::int32_t x, std::int32_t y);
  void removeWater(std::int32_t x, std::int32_t y);

  // Registers the type and its scene fields with the component registry.
  static void registerType();

 private:
  engine::Vector3 origin() const;
  // LoadByCfg of a layout already read.
  void load(const SceneGrid& grid);
};
