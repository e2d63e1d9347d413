/*
 * Reads and writes a Lua table through a held reference, working on the state that reference
 * reports. Each access pushes the table, does a raw operation and pops what it pushed, so the
 * stack ends at the height it started with. A handle without a live state yields empty results and
 * ignores writes. Only push and fromStack use a state given by the caller.
 */
#include "script/TableRef.h"

#include "script/Value.h"

namespace script {

// On success two values stay on the stack, the table below and the field's value on top, and the
// caller must pop both. On null nothing was pushed, so callers return without popping.
lua_State* TableRef::pushField(std::string_view key) const {
  if (!*this) return nullptr;
  lua_State* L = ref_->state();
  ref_->push(L);
  lua_pushlstring(L, key.data(), key.size());
  lua_rawget(L, -2);
  return L;
}

std::optional<std::string> TableRef::text(std::string_view key) const {
  lua_State* L = pushField(key);
  if (!L) return std::nullopt;
  std::optional<std::string> out;
  const int t = lua_type(L, -1);
  // The type test keeps other values out. lua_tolstring rewrites a number as a string in place,
  // but only in the pushed copy, so the table keeps its number.
  if (t == LUA_TSTRING || t == LUA_TNUMBER) {
    std::size_t n = 0;
    const char* s = lua_tolstring(L, -1, &n);
    out.emplace(s, n);
  }
  lua_pop(L, 2);
  return out;
}

bool TableRef::boolean(std::string_view key) const {
  lua_State* L = pushField(key);
  if (!L) return false;
  const bool out = lua_toboolean(L, -1) != 0;
  lua_pop(L, 2);
  return out;
}

std::optional<double> TableRef::number(std::string_view key) const { return get(key).number(); }

std::optional<std::int64_t> TableRef::integer(std::string_view key) const {
  return get(key).integer();
}

Value TableRef::get(std::string_view key) const {
  lua_State* L = pushField(key);
  if (!L) return {};
  Value v = Value::fromStack(L, -1);
  lua_pop(L, 2);
  return v;
}

Value TableRef::at(std::int64_t index) const {
  if (!*this) return {};
  lua_State* L = ref_->state();
  ref_->push(L);
  lua_rawgeti(L, -1, static_cast<lua_Integer>(index));
  Value v = Value::fromStack(L, -1);
  lua_pop(L, 2);
  return v;
}

void TableRef::set(std::string_view key, const Value& v) const {
  if (!*this) return;
  lua_State* L = ref_->state();
  ref_->push(L);
  lua_pushlstring(L, key.data(), key.size());
  v.push(L);
  // Takes the key and value off the stack, leaving just the table to pop. A nil value removes the
  // key.
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

std::size_t TableRef::length() const {
  if (!*this) return 0;
  lua_State* L = ref_->state();
  ref_->push(L);
  const std::size_t n = lua_rawlen(L, -1);
  lua_pop(L, 1);
  return n;
}

bool TableRef::sameAs(const TableRef& other) const {
  if (!*this || !other) return false;
  lua_State* L = ref_->state();
  ref_->push(L);
  other.ref_->push(L);
  // Compares identity without calling __eq. Both tables are pushed on this handle's state, so the
  // two handles must belong to the same runtime.
  const bool same = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return same;
}

void TableRef::push(lua_State* L) const {
  if (*this)
    ref_->push(L);
  else
    lua_pushnil(L);
}

TableRef TableRef::fromStack(lua_State* L, int idx) {
  if (lua_isnoneornil(L, idx)) return {};
  luaL_checktype(L, idx, LUA_TTABLE);
  return TableRef(detail::Ref::make(L, idx));
}

}  // namespace script
