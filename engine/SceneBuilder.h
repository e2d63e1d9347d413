#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"

namespace engine {

class Asset;

// Builds objects from the JSON form shared by scene and template files:
//   {"name": "Canvas", "active": true, "tag": "UI", "layer": 5,
//    "transform": {"position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1]},
//    "components": [{"type": "Mover", "enabled": true, "fields": {"speed": 2,
//                    "target": {"$ref": "Canvas/Target"}}}],
//    "children": [ ...objects... ]}
// "rotation" is Euler degrees ([x,y,z]) or a quaternion ([x,y,z,w]). References are paths of
// names from a root object of the same file; they are resolved once every object exists, and
// field values are all set before any awake runs. A sprite or clip field names a bundle asset
// by {"$asset": "icons/coin"}, looked up in the bundle the file came from and then its
// dependencies. Problems (unknown type or field, a bad value, a path or asset name that is not
// there) are logged as errors naming the nearest known name or the missing one, and that
// component or field is refused; the rest of the file still loads.
class SceneBuilder {
 public:
  // Detached objects (in no scene, no hooks run yet), one per entry of `objects`. Without
  // `assets` every {"$asset"} value is refused.
  static std::vector<std::shared_ptr<GameObject>> build(const nlohmann::json& objects,
                                                        const std::string& source,
                                                        const AssetScope* assets = nullptr);
};

// A new object from a template (one object in the form above, or {"objects": [one]}), at the
// root of the active scene or under `parent`. Null (and an error line) when it is malformed.
std::shared_ptr<GameObject> instantiate(const nlohmann::json& templ, Transform* parent = nullptr);
std::shared_ptr<GameObject> instantiate(std::string_view templateText, Transform* parent = nullptr);
// A template asset of a bundle, its {"$asset"} values taken from that bundle.
std::shared_ptr<GameObject> instantiateAsset(const Asset& templ, Transform* parent = nullptr);
// A copy of `original` with its children and registered components (fields copied through
// the component's own copy constructor when it has one), named "<name>(Clone)".
std::shared_ptr<GameObject> instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine
