/*
 * Turns the type argument of a script's AddComponent or GetComponent into the stored entry that
 * makes or finds that component, accepting a class table or a full name.
 */
#include "bind/ComponentClasses.h"

#include <lua.hpp>

#include "script/TableRef.h"

namespace {

// The full name of the published class whose class table is `t`; empty when none.
std::string classNameOf(script::Runtime& rt, const script::TableRef& t) {
  lua_State* L = rt.state();
  if (!t) return {};
  t.push(L);
  std::string found;
  for (const script::ClassInfo* info : rt.registry().classes()) {
    // Each candidate is pushed above `t`, compared by identity without metamethods, and popped
    // again, so `t` is back on top for the next round.
    lua_rawgeti(L, LUA_REGISTRYINDEX, info->classTable);
    bool same = lua_rawequal(L, -1, -2);
    lua_pop(L, 1);
    if (same) {
      found = info->fullName;
      break;
    }
  }
  lua_pop(L, 1);
  return found;
}

}  // namespace

// `name` must come in empty: a value that is neither table nor text leaves it untouched, and the
// lookup then trusts what it holds.
const ComponentClasses::Entry* ComponentClasses::of(script::Runtime& rt, const script::Value& type,
                                                    std::string* name) {
  if (type.kind() == script::Value::Kind::Table) {
    *name = classNameOf(rt, type.table());
  } else if (auto text = type.text(); text && type.kind() == script::Value::Kind::Text) {
    *name = *text;
  }
  return name->empty() ? nullptr : find(*name);
}
