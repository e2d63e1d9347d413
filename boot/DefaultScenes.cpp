#include "boot/DefaultScenes.h"

#include "engine/SceneManager.h"
#include "boot/CsStart.h"
#include "boot/LoadUpdateScene.h"
#include "boot/PrivacyMgr.h"
#include "engine/ui/UiComponents.h"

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
    {"name": "PrivacyPanel", "layer": 5, "active": false, "children": [
      {"name": "Xieyi", "components": [{"type": "Button"}],
       "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "User agreement"}}]}]},
      {"name": "Yinsi", "components": [{"type": "Button"}],
       "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "Privacy policy"}}]}]},
      {"name": "Ok", "components": [{"type": "Button"}],
       "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "Accept"}}]}]},
      {"name": "No", "components": [{"type": "Button"}],
       "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "Decline"}}]}]}
    ]},
    {"name": "CsStart", "components": [
      {"type": "CsStart", "fields": {"startCanvas": {"$ref": "StartCanvas"},
                                     "updateGO": {"$ref": "UpdateScreen"},
                                     "privacyMgr": {"$ref": "Privacy", "component": "PrivacyMgr"}}}
    ]},
    {"name": "Privacy", "components": [
      {"type": "PrivacyMgr", "fields": {"xieyi_button": {"$ref": "PrivacyPanel/Xieyi"},
                                        "yinsi_button": {"$ref": "PrivacyPanel/Yinsi"},
                                        "ok_button": {"$ref": "PrivacyPanel/Ok"},
                                        "no_button": {"$ref": "PrivacyPanel/No"},
                                        "panel": {"$ref": "PrivacyPanel"},
                                        "startOnStart": true}}
    ]}
  ]
})";
  return json;
}

const std::string& DefaultScenes::launcherScene() {
  static const std::string json = R"({
  "name": "Launcher",
  "objects": [
    {"name": "LoadUpdateScene", "components": [{"type": "LoadUpdateScene"}]}
  ]
})";
  return json;
}

void DefaultScenes::registerAll() {
  engine::registerUiComponents();  // the scenes' labels and buttons
  CsStart::registerType();
  PrivacyMgr::registerType();
  LoadUpdateScene::registerType();
  engine::SceneManager::registerBuiltinScene(0, launcherScene());
  engine::SceneManager::registerBuiltinScene(1, updateScene());
}
