/*
 * Stores host objects in Lua userdata and gets them back with type and lifetime checks. A class is
 * recognised by a field in the userdata's metatable, and its ClassInfo casts the stored pointer to
 * the requested class. A cache table in the Lua registry maps object addresses to userdata, so
 * pushing the same object again can reuse its box.
 */
#include "script/ObjectBox.h"

#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "script/Ref.h"
#include "script/Registry.h"

namespace script::detail {

// Only the addresses of these serve as table keys here; their contents are not read.
extern char kClassField;
extern char kCacheKey;

namespace {

// The class of the userdata at `idx` when it is one of ours.
ClassInfo* classOf(lua_State* L, int idx) {
  // lua_getmetatable pushes nothing when there is no metatable, so this early return leaves the
  // stack balanced.
  if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return nullptr;
  lua_rawgetp(L, -1, &kClassField);
  auto* info = static_cast<ClassInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 2);
  return info;
}

[[noreturn]] void typeError(lua_State* L, int idx, const void* key) {
  const ClassInfo* info = RuntimeCore::from(L)->registry->find(key);
  luaL_typeerror(L, idx, info ? info->fullName.c_str() : "host object");
  // luaL_typeerror does not return; this only satisfies [[noreturn]].
  std::abort();
}

// Walks the bases depth first, so indirect bases count as well.
bool derives(const ClassInfo* info, const void* key) {
  if (info->key == key) return true;
  for (const ClassInfo::Base& b : info->bases)
    if (derives(b.info, key)) return true;
  return false;
}

bool released(const Box* b) { return !b->ptr || (b->mode == Ownership::Weak && b->weak.expired()); }

}  // namespace

Box* newBox(lua_State* L, const void* key, std::size_t size, std::size_t align) {
  ClassInfo* info = RuntimeCore::from(L)->registry->find(key);
  if (!info) {
    engine::Log::error("script: a host object of an unpublished class was pushed as nil");
    lua_pushnil(L);
    return nullptr;
  }
  // The extra align bytes leave room for valueSlot to move the value up to its boundary.
  void* mem = lua_newuserdatauv(L, sizeof(Box) + size + align, 0);
  // ptr starts null, so the box counts as released until the caller fills it.
  Box* b = new (mem) Box();
  lua_rawgeti(L, LUA_REGISTRYINDEX, info->metatable);
  lua_setmetatable(L, -2);
  return b;
}

void* valueSlot(Box* b, std::size_t align) {
  auto p = reinterpret_cast<std::uintptr_t>(b + 1);
  // Rounds up to a multiple of align, which must be a power of two: address 100 with align 16
  // gives 115, masked to 112.
  p = (p + align - 1) & ~(static_cast<std::uintptr_t>(align) - 1);
  return reinterpret_cast<void*>(p);
}

bool pushCached(lua_State* L, const void* key, const void* addr) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey);
  if (lua_rawgetp(L, -1, addr) == LUA_TUSERDATA) {
    auto* b = static_cast<Box*>(lua_touserdata(L, -1));
    ClassInfo* info = classOf(L, -1);
    // An address alone proves little: the old object may be gone, or an object and its first
    // member may share it. The box must be live and cast to key at this very address.
    if (info && !released(b) && info->cast(b->ptr, key) == addr) {
      lua_remove(L, -2);
      return true;
    }
  }
  lua_pop(L, 2);
  return false;
}

void remember(lua_State* L, const void* addr) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kCacheKey);
  // The cache table is now on top, so the userdata is at -2; the copy is consumed by lua_rawsetp
  // and the original stays.
  lua_pushvalue(L, -2);
  lua_rawsetp(L, -2, addr);
  lua_pop(L, 1);
}

Box* toBox(lua_State* L, int idx, const void* key, void** casted) {
  idx = lua_absindex(L, idx);
  ClassInfo* info = classOf(L, idx);
  if (!info) typeError(L, idx, key);
  auto* b = static_cast<Box*>(lua_touserdata(L, idx));
  // Must come before the cast, because an expired weak box still holds its old, dangling ptr.
  if (released(b)) luaL_error(L, "cannot use object after it has been released");
  void* p = info->cast(b->ptr, key);
  if (!p) typeError(L, idx, key);
  *casted = p;
  return b;
}

void* toObject(lua_State* L, int idx, const void* key, bool allowNil) {
  if (allowNil && lua_isnoneornil(L, idx)) return nullptr;
  void* p = nullptr;
  toBox(L, idx, key, &p);
  return p;
}

bool isNullObject(lua_State* L, int idx) {
  if (lua_isnoneornil(L, idx)) return true;
  if (!classOf(L, idx)) return false;
  return released(static_cast<const Box*>(lua_touserdata(L, idx)));
}

bool isObject(lua_State* L, int idx, const void* key) {
  ClassInfo* info = classOf(L, lua_absindex(L, idx));
  if (!info) return false;
  auto* b = static_cast<Box*>(lua_touserdata(L, idx));
  // A released box still matches its class by the bases alone, so toBox can report the release
  // rather than a wrong type.
  return derives(info, key) && (released(b) || info->cast(b->ptr, key) != nullptr);
}

void raiseText(lua_State* L, const std::string& text) {
  // Puts the script position before the text; level 1 is the function that called the running one.
  luaL_where(L, 1);
  lua_pushlstring(L, text.data(), text.size());
  lua_concat(L, 2);
  lua_error(L);
  std::abort();
}

}  // namespace script::detail
