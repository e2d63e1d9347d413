#include "map/SceneInfo.h"

#include "engine/JsonUtility.h"
#include "map/LayoutReader.h"

SceneInfo SceneInfo::fromJson(std::string_view text) {
  const LayoutReader in(text);
  SceneInfo s;
  s.name = in.text("name");
  s.enableBrokens = in.texts("enableBrokens");
  s.scenePos = in.texts("scenePos");
  s.unableGrids = in.texts("unableGrids");
  s.grassGrids = in.texts("grassGrids");
  s.shelters = in.texts("shelters");
  s.waters = in.texts("waters");
  s.grasses = in.texts("grasses");
  s.mapGridX = in.text("mapGridX");
  s.mapGridY = in.text("mapGridY");
  s.mapGridSize = in.text("mapGridSize");
  s.mapOffsetX = in.text("mapOffsetX");
  s.mapOffsetY = in.text("mapOffsetY");
  s.cameraParams = in.text("cameraParams");
  return s;
}

std::string SceneInfo::toJson() const { return engine::JsonUtility::toJson(*this); }

void to_json(nlohmann::json& j, const SceneInfo& s) {
  j = nlohmann::json{{"name", s.name},
                     {"enableBrokens", s.enableBrokens},
                     {"scenePos", s.scenePos},
                     {"unableGrids", s.unableGrids},
                     {"grassGrids", s.grassGrids},
                     {"shelters", s.shelters},
                     {"waters", s.waters},
                     {"grasses", s.grasses},
                     {"mapGridX", s.mapGridX},
                     {"mapGridY", s.mapGridY},
                     {"mapGridSize", s.mapGridSize},
                     {"mapOffsetX", s.mapOffsetX},
                     {"mapOffsetY", s.mapOffsetY},
                     {"cameraParams", s.cameraParams}};
}
