#include "map/MapOutputData.h"

#include "engine/JsonUtility.h"
#include "map/LayoutReader.h"

namespace Map2D {

MapOutputData MapOutputData::fromJson(std::string_view text) {
  const LayoutReader in(text);
  MapOutputData d;
  d.name = in.text("name");
  d.unableGrids = in.texts("unableGrids");
  d.buildedGrids = in.texts("buildedGrids");
  d.mapGridX = in.text("mapGridX");
  d.mapGridY = in.text("mapGridY");
  d.mapGridSizeX = in.text("mapGridSizeX");
  d.mapGridSizeY = in.text("mapGridSizeY");
  d.mapOffsetX = in.text("mapOffsetX");
  d.mapOffsetY = in.text("mapOffsetY");
  d.cameraParams = in.text("cameraParams");
  return d;
}

std::string MapOutputData::toJson() const { return engine::JsonUtility::toJson(*this); }

void to_json(nlohmann::json& j, const MapOutputData& d) {
  j = nlohmann::json{{"name", d.name},
                     {"unableGrids", d.unableGrids},
                     {"buildedGrids", d.buildedGrids},
                     {"mapGridX", d.mapGridX},
                     {"mapGridY", d.mapGridY},
                     {"mapGridSizeX", d.mapGridSizeX},
                     {"mapGridSizeY", d.mapGridSizeY},
                     {"mapOffsetX", d.mapOffsetX},
                     {"mapOffsetY", d.mapOffsetY},
                     {"cameraParams", d.cameraParams}};
}

}  // namespace Map2D
