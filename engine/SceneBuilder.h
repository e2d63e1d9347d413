#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

// Builds objects from the JSON form shared by scene and template files:
//   {"name": "Canvas", "active": true, "tag": "UI", "layer": 5,
//    "transform": {"position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1]},
//    "components": [{"type": "Mover", "enabled": true, "fields": {"speed": 2,
//                    "target": {"$ref": "Canvas/Target"}}}],
//    "children": [ ...objects... ]}
// "rotation" is Euler degrees ([x,y,z]) or a quaternion ([x,y,z,w]). References are paths of
// names from a root object of the same file; they are resolved once every object exists, and
// field values are all set before any awake runs. Problems (unknown type, bad field) are logged
// and skipped; the rest of the file still loads.
class SceneBuilder {
 public:
  // Detached objects (in no scene, no hooks run yet), one per entry of `objects`.
  static std::vector<std::shared_ptr<GameObject>> build(const nlohmann::json& objects,
                                                        const std::string& source);
};

// A new object from a template (one object in the form above, or {"objects": [one]}), at the
// root of the active scene or under `parent`. Null (and an error line) when it is malformed.
std::shared_ptr<GameObject> instantiate(const nlohmann::json& templ, Transform* parent = nullptr);
std::shared_ptr<GameObject> instantiate(std::string_view templateText, Transform* parent = nullptr);
// A copy of `original` with its children and registered components (fields copied through
// the component's own copy constructor when it has one), named "<name>(Clone)".
std::shared_ptr<GameObject> instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine
