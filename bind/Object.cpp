/*
 * Registers the base class of scene objects and components, with its name and instance id as
 * members and the lifetime operations as class functions that take the object as an argument.
 */
#include "engine/Object.h"

#include <string>

#include "engine/GameObject.h"
#include "script/Class.h"

namespace bind {

void publishObject(script::Runtime& rt) {
  // Destroy takes a reference and so needs an actual object. IsNull takes a NullCheck instead, so
  // that nil and released handles can be asked about too. DontDestroyOnLoad accepts a GameObject,
  // not a component.
  script::Class<engine::Object>(rt, "Engine.Object",
                                "Base of scene objects and components; reads as released once "
                                "destroyed.")
      .property(
          "name", [](engine::Object& o) { return o.name(); },
          [](engine::Object& o, std::string n) { o.setName(std::move(n)); }, "The name.")
      .method(
          "GetInstanceID", [](engine::Object& o) { return o.instanceId(); },
          "Identifier unique among the live objects of the run.")
      .function("Destroy", [](engine::Object& o) { engine::destroy(o); },
                {"Destroys an object or component at the end of the frame.", {"obj"}})
      .function("IsNull", [](script::NullCheck v) { return v.isNull; },
                {"True for nil and for a handle whose object was destroyed.", {"obj"}})
      .function("DontDestroyOnLoad", [](engine::GameObject& go) { engine::dontDestroyOnLoad(go); },
                {"Keeps the object when a scene is loaded.", {"go"}});
}

}  // namespace bind
