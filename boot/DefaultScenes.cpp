/*
 * Holds the host's two built-in scenes as JSON text and registers them, together with component
 * types they name. Each text is built on the first call of its getter and then shared by reference
 * for the rest of the run. registerAll has to run before either scene is loaded, since the JSON
 * refers to components by type name and to their members by field name. Control then passes
 * through the scenes themselves: the launcher's only component loads build index 1, where CsStart
 * boots the host and PrivacyMgr runs the consent gate.
 */
#include "boot/DefaultScenes.h"

#include "boot/CsStart.h"
#include "boot/LoadUpdateScene.h"
#include "boot/PrivacyMgr.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiComponents.h"

// Describes five root objects, wired by slash-separated paths of object names that start at a
// root, so renaming or moving an object means changing each $ref to it. UpdateScreen and
// PrivacyPanel start inactive, which is why CsStart and PrivacyMgr sit on active roots of their
// own: on the inactive panel, PrivacyMgr could not start and so could not show it. startOnStart is
// true here, against the class default of false, so the gate runs without a script. CsStart looks
// for the UpdateUI component on UpdateScreen and boots without the screen when it is not there.
const std::string& DefaultScenes::updateScene() {
  // The raw literal has no escapes and ends at the first closing parenthesis followed by a quote,
  // so the JSON must not contain that pair, and a C++ comment inside would become scene data.
  // Positions are worked out for a 1334 x 750 reference. The bottom rows stack without touching:
  // Detail spans 20 to 54, LoadingBar 64 to 92 and LoadingInfo 110 to 154. The four consent
  // buttons are 280 wide and set 320 apart, leaving gaps of 40 and a row of 1240. privacyMgr is
  // declared as the base engine::Component, so its $ref names the component type.
  static const std::string json = R"({
  "name": "Update",
  "objects": [
    {"name": "StartCanvas", "layer": 5},
    {"name": "UpdateScreen", "layer": 5, "active": false,
     "components": [
      {"type": "RectTransform"},
      {"type": "Canvas"},
      {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1334, 750],
                                          "matchWidthOrHeight": 0.5}},
      {"type": "Image", "fields": {"color": [0.09, 0.12, 0.2, 1], "raycastTarget": false}},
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
      {"name": "LoadingInfo", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
         "pivot": [0.5, 0], "anchoredPosition": [0, 110], "sizeDelta": [-160, 44]}},
        {"type": "Text", "fields": {"fontSize": 26, "alignment": 4, "raycastTarget": false}}]},
      {"name": "LoadingBar", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
         "pivot": [0.5, 0], "anchoredPosition": [0, 64], "sizeDelta": [900, 28]}},
        {"type": "Image", "fields": {"color": [0.22, 0.26, 0.34, 1]}},
        {"type": "Slider", "fields": {"fillRect": {"$ref": "UpdateScreen/LoadingBar/Fill"}}}],
       "children": [
        {"name": "Fill", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 1],
           "sizeDelta": [0, 0]}},
          {"type": "Image", "fields": {"color": [0.3, 0.78, 0.45, 1], "raycastTarget": false}}]},
        {"name": "Percent", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
           "sizeDelta": [0, 0]}},
          {"type": "Text", "fields": {"fontSize": 18, "alignment": 4, "raycastTarget": false}}]}]},
      {"name": "Detail", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
         "pivot": [0.5, 0], "anchoredPosition": [0, 20], "sizeDelta": [-160, 34]}},
        {"type": "Text", "fields": {"fontSize": 20, "alignment": 4, "raycastTarget": false}}]},
      {"name": "VersionText", "active": false, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1],
         "pivot": [1, 1], "anchoredPosition": [-24, -20], "sizeDelta": [320, 30]}},
        {"type": "Text", "fields": {"fontSize": 18, "alignment": 2, "raycastTarget": false}}]},
      {"name": "Other"},
      {"name": "Alert", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [720, 330]}},
        {"type": "Image", "fields": {"color": [0.95, 0.95, 0.97, 1]}}],
       "children": [
        {"name": "Content", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0.35], "anchorMax": [1, 1],
           "sizeDelta": [-60, -40]}},
          {"type": "Text", "fields": {"fontSize": 28, "alignment": 4, "color": [0.1, 0.1, 0.15, 1],
                                      "raycastTarget": false}}]},
        {"name": "Button", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
           "pivot": [0.5, 0], "anchoredPosition": [0, 30], "sizeDelta": [240, 72]}},
          {"type": "Image", "fields": {"color": [0.2, 0.45, 0.85, 1]}},
          {"type": "Button"}],
         "children": [{"name": "Label", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
           "sizeDelta": [0, 0]}},
          {"type": "Text", "fields": {"text": "OK", "fontSize": 28, "alignment": 4,
                                      "raycastTarget": false}}]}]}
      ]}
     ]},
    {"name": "PrivacyPanel", "layer": 5, "active": false,
     "components": [
      {"type": "RectTransform"},
      {"type": "Canvas", "fields": {"sortingOrder": 10}},
      {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1334, 750],
                                          "matchWidthOrHeight": 0.5}},
      {"type": "GraphicRaycaster"}
     ],
     "children": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"name": "Sheet", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0],
         "pivot": [0.5, 0], "sizeDelta": [0, 200]}},
        {"type": "Image", "fields": {"color": [0.95, 0.95, 0.97, 0.96], "raycastTarget": false}}],
       "children": [
        {"name": "Content", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
           "pivot": [0.5, 1], "anchoredPosition": [0, -16], "sizeDelta": [-60, 60]}},
          {"type": "Text", "fields": {"text": "Please read and accept the user agreement and the privacy policy.",
                                      "fontSize": 26, "alignment": 4, "color": [0.1, 0.1, 0.15, 1],
                                      "raycastTarget": false}}]}
      ]},
      {"name": "Xieyi", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
         "anchoredPosition": [-480, 70], "sizeDelta": [280, 72]}},
        {"type": "Image", "fields": {"color": [0.3, 0.36, 0.48, 1]}},
        {"type": "Button"}],
       "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": "User agreement", "fontSize": 26, "alignment": 4,
                                    "raycastTarget": false}}]}]},
      {"name": "Yinsi", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
         "anchoredPosition": [-160, 70], "sizeDelta": [280, 72]}},
        {"type": "Image", "fields": {"color": [0.3, 0.36, 0.48, 1]}},
        {"type": "Button"}],
       "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": "Privacy policy", "fontSize": 26, "alignment": 4,
                                    "raycastTarget": false}}]}]},
      {"name": "No", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
         "anchoredPosition": [160, 70], "sizeDelta": [280, 72]}},
        {"type": "Image", "fields": {"color": [0.45, 0.48, 0.55, 1]}},
        {"type": "Button"}],
       "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": "Decline", "fontSize": 26, "alignment": 4,
                                    "raycastTarget": false}}]}]},
      {"name": "Ok", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
         "anchoredPosition": [480, 70], "sizeDelta": [280, 72]}},
        {"type": "Image", "fields": {"color": [0.2, 0.45, 0.85, 1]}},
        {"type": "Button"}],
       "children": [{"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}},
        {"type": "Text", "fields": {"text": "Accept", "fontSize": 26, "alignment": 4,
                                    "raycastTarget": false}}]}]}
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
  // The static outlives the callers, so the reference stays valid until the program ends; repeated
  // calls return the same string without building it again.
  return json;
}

// Has no canvas or other visible object, only the component that moves on to the update scene. The
// object shares the name of its component, but the type string is what selects the class, so that
// string has to match the registered name.
const std::string& DefaultScenes::launcherScene() {
  static const std::string json = R"({
  "name": "Launcher",
  "objects": [
    {"name": "LoadUpdateScene", "components": [{"type": "LoadUpdateScene"}]}
  ]
})";
  return json;
}

// Call it before the first scene load. The types come first and the scene texts second, so that by
// the time a built-in scene can be asked for, the names in it are known. UpdateUI is not one of
// the boot types added here: it belongs to a layer above, and CsStart copes with its absence by
// booting without an update screen.
void DefaultScenes::registerAll() {
  engine::registerUiComponents();  // the scenes' labels and buttons
  // Adds the field names as well as the type: startCanvas, updateGO and privacyMgr in the update
  // scene's JSON must match the strings registered there, so a renamed field needs both places
  // changed.
  CsStart::registerType();
  PrivacyMgr::registerType();
  LoadUpdateScene::registerType();
  engine::SceneManager::registerBuiltinScene(0, launcherScene());
  // Has to stay 1, the build index LoadUpdateScene asks for; under another number the launcher
  // would not reach the boot component or the consent gate.
  engine::SceneManager::registerBuiltinScene(1, updateScene());
}
