/*
 * Keeps the list of native Lua modules by name; adding a name again replaces its open function and
 * keeps its place.
 */
#include "host/BuiltinModules.h"

#include <algorithm>

namespace {
std::vector<std::pair<std::string, lua_CFunction>>& modules() {
  // Built on first use, so add() works even during static initialisation.
  static std::vector<std::pair<std::string, lua_CFunction>> m;
  return m;
}
}  // namespace

void BuiltinModules::add(std::string name, lua_CFunction open) {
  auto& m = modules();
  auto it = std::find_if(m.begin(), m.end(), [&](const auto& e) { return e.first == name; });
  if (it != m.end()) {
    it->second = open;
  } else {
    m.emplace_back(std::move(name), open);
  }
}

const std::vector<std::pair<std::string, lua_CFunction>>& BuiltinModules::all() {
  return modules();
}
