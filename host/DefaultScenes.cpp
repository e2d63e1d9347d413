/*
 * Provides the "Update" scene as JSON text and registers it as built-in scene 1, after registering
 * the CsStart component type that the text names.
 */
#include "host/DefaultScenes.h"

#include "engine/SceneManager.h"
#include "host/CsStart.h"

const std::string& DefaultScenes::updateScene() {
  static const std::string json = R"({
  "name": "Update",
  "objects": [
    {"name": "StartCanvas", "layer": 5},
    {"name": "CsStart", "components": [
      {"type": "CsStart", "fields": {"startCanvas": {"$ref": "StartCanvas"}}}
    ]}
  ]
})";
  return json;
}

void DefaultScenes::registerAll() {
  CsStart::registerType();
  engine::SceneManager::registerBuiltinScene(1, updateScene());
}
