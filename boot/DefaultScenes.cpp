#include "boot/DefaultScenes.h"

#include "engine/SceneManager.h"
#include "boot/CsStart.h"

const std::string& DefaultScenes::updateScene() {
  static const std::string json = R"({
  "name": "Update",
  "objects": [
    {"name": "StartCanvas", "layer": 5},
    {"name": "UpdateScreen", "layer": 5, "active": false,
     "components": [
      {"type": "UpdateUI", "fields": {
        "bar": {"$ref": "UpdateScreen/LoadingBar"},
        "loadingInfo": {"$ref": "UpdateScreen/LoadingInfo"},
        "versionText": {"$ref": "UpdateScreen/VersionText"},
        "alertGO": {"$ref": "UpdateScreen/Alert"},
        "alert_content": {"$ref": "UpdateScreen/Alert/Content"},
        "alert_button": {"$ref": "UpdateScreen/Alert/Button"},
        "detail": {"$ref": "UpdateScreen/Detail"},
        "processText": {"$ref": "UpdateScreen/LoadingBar/Percent"},
        "otherGo": {"$ref": "UpdateScreen/Other"},
        "loadingBarGo": {"$ref": "UpdateScreen/LoadingBar"}}}
     ],
     "children": [
      {"name": "LoadingInfo", "components": [{"type": "Text"}]},
      {"name": "LoadingBar", "components": [{"type": "Slider"}],
       "children": [{"name": "Percent", "components": [{"type": "Text"}]}]},
      {"name": "Detail", "components": [{"type": "Text"}]},
      {"name": "VersionText", "active": false, "components": [{"type": "Text"}]},
      {"name": "Other"},
      {"name": "Alert", "children": [
        {"name": "Content", "components": [{"type": "Text"}]},
        {"name": "Button", "components": [{"type": "Button"}],
         "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "OK"}}]}]}
      ]}
     ]},
    {"name": "CsStart", "components": [
      {"type": "CsStart", "fields": {"startCanvas": {"$ref": "StartCanvas"},
                                     "updateGO": {"$ref": "UpdateScreen"}}}
    ]}
  ]
})";
  return json;
}

void DefaultScenes::registerAll() {
  CsStart::registerType();
  engine::SceneManager::registerBuiltinScene(1, updateScene());
}
