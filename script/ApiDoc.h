#pragma once

#include <string>

#include "script/Registry.h"

namespace script {

// The published surface as a Markdown reference.
std::string markdownReference(const Registry& registry);
// The same as Lua language-server annotations (a meta file of stubs).
std::string luaAnnotations(const Registry& registry);

}  // namespace script
