#pragma once

#include <string>
#include <vector>

#include "script/Registry.h"

namespace script {

// The published surface as a Markdown reference.
std::string markdownReference(const Registry& registry);
// The same as Lua language-server annotations (a meta file of stubs).
std::string luaAnnotations(const Registry& registry);
// One line per published class or member without a description, and per function whose
// parameters are not all named ("Core.Util.Random:Next: parameter 2 has no name"). Views,
// which the host names itself, and enumeration values, whose name says it all, are not listed.
std::vector<std::string> undocumented(const Registry& registry);

}  // namespace script
