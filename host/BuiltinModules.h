#pragma once

#include <string>
#include <utility>
#include <vector>

struct lua_State;
using lua_CFunction = int (*)(lua_State*);

// The native modules every fresh runtime gets at boot, opened on first `require`. Subsystems
// that bring one (the "pb" module) add it before the boot runs.
class BuiltinModules {
 public:
  static void add(std::string name, lua_CFunction open);
  static const std::vector<std::pair<std::string, lua_CFunction>>& all();
};
