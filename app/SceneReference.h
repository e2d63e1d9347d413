#pragma once

#include <string>
#include <vector>

#include "script/Registry.h"

// Every component type a scene or template file may name, with its fields and the JSON each
// takes, as Markdown. A type's description, and a field's, come from the script class and
// member of the same name when there is one.
std::string sceneReference(const script::Registry& registry);
// One line per field of a registered component type whose form says nothing more than "JSON
// value" ("Image.sprite: no form"); empty when every field is documented.
std::vector<std::string> undocumentedSceneFields();
