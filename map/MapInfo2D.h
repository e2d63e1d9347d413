#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Values.h"

namespace Map2D {

struct MapOutputGrid;

// A grid of rectangular cells in the world x/y plane, one int32 cell type (MapGridType2D) per
// cell. The origin is the carrying object's x and y; loading a layout moves the object there.
// Cell indices are y + x * gridY. On awake the component calls CreateOrLoad(). Failures reach
// the caller as MapError (logged first). Main thread.
class MapInfo2D : public engine::ComponentOf<MapInfo2D> {
 public:
  std::int32_t gridX = 3;  // columns, along world x
  std::int32_t gridY = 3;  // rows, along world y
  float gridSizeX = 1;     // cell width
  float gridSizeY = 2;     // cell height
  // Editor display only.
  bool isEditor = true;
  engine::Color gridColor{0, 1, 0, 1};
  engine::Color unableColor{1, 0, 0, 0.5f};
  engine::Color buildColor{0, 0.5f, 1, 0.5f};
  std::vector<std::vector<std::int32_t>> gridInfo;  // gridInfo[y][x]; empty until created
  // The JSON text of the layout loaded on awake (empty: none).
  std::string mapInfoCfg;

  void awake() override;

  // LoadByCfg(mapInfoCfg) if set, else Create().
  void CreateOrLoad();
  // Reads a layout (MapOutputData JSON). Errors as MapInfo::LoadByCfg.
  void LoadByCfg(const std::string& text);
  // Clears mapInfoCfg, Create(), then LoadByCfg(text); a layout refused before any change
  // leaves the map as it was.
  void Reload(const std::string& text);
  // Clears mapInfoCfg and Create().
  void NewCreate();
  void Create();

  // Lower-left corner of column x / row y, and the centres.
  float getWorldXByGridX(std::int32_t x) const;
  float getWorldXByGridXCenter(std::int32_t x) const;
  float getWorldYByGridY(std::int32_t y) const;
  float getWorldYByGridYCenter(std::int32_t y) const;
  std::int32_t getGridXByWorldX(float x) const;
  std::int32_t getGridYByWorldY(float y) const;
  std::int32_t getGridXByIndex(std::int32_t index) const;
  std::int32_t getGridYByIndex(std::int32_t index) const;
  std::int32_t getIndexByGridYX(std::int32_t i, std::int32_t j) const;
  // The second argument is the world y.
  std::int32_t getIndexByWorldXY(float x, float z) const;
  // -1 outside the grid.
  std::int32_t getGridInfo(std::int32_t gx, std::int32_t gy);
  // MapError(Index) for a cell outside the grid; nothing is written then.
  void setGridInfo(std::int32_t gx, std::int32_t gy, std::int32_t value);
  std::int32_t getGridInfoByWorldXY(float x, float y);
  // As MapInfo's: MapError(Grid) instead of an answer of more than GridRows::kMaxCells cells.
  std::vector<std::int32_t> getSurroundGrids(std::int32_t index, std::int32_t range) const;

  static void registerType();

 private:
  engine::Vector3 origin() const;
  // LoadByCfg of a layout already read.
  void load(const MapOutputGrid& grid);
};

}  // namespace Map2D
