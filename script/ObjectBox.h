#pragma once

// Host objects inside Lua userdata, in the four ownership modes.

#include <cstddef>
#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace script {

template <class T>
inline constexpr char kTypeTag = 0;
// One address per host type, stable across translation units.
template <class T>
constexpr const void* typeKey() {
  return &kTypeTag<std::remove_cv_t<T>>;
}

enum class Ownership : std::uint8_t { Value, Shared, Weak, Borrowed };

namespace detail {

// The userdata of every host object.
struct Box {
  void* ptr = nullptr;
  Ownership mode = Ownership::Borrowed;
  void (*destroy)(void*) = nullptr;  // value mode: the object's destructor
  std::shared_ptr<void> shared;
  std::weak_ptr<void> weak;
};

// Makes a userdata box with the metatable of class `key` and room for a value of
// `size`; pushes nil, logs and returns null when the class is not published.
Box* newBox(lua_State* L, const void* key, std::size_t size, std::size_t align);
void* valueSlot(Box* b, std::size_t align);
// Pushes the live userdata already made for `addr` as class `key` (or a subclass).
bool pushCached(lua_State* L, const void* key, const void* addr);
// Remembers the userdata on top as the one for `addr`.
void remember(lua_State* L, const void* addr);
// The host object at `idx` as class `key`; raises a type error (or the released
// error for a dead weak handle). nil gives null when allowed.
void* toObject(lua_State* L, int idx, const void* key, bool allowNil);
Box* toBox(lua_State* L, int idx, const void* key, void** casted);
bool isObject(lua_State* L, int idx, const void* key);
// Nil, or a host object whose object is gone (a destroyed engine object, a collected value).
bool isNullObject(lua_State* L, int idx);
[[noreturn]] void raiseText(lua_State* L, const std::string& text);

template <class T>
void pushValue(lua_State* L, T&& v) {
  using U = std::remove_cvref_t<T>;
  Box* b = newBox(L, typeKey<U>(), sizeof(U), alignof(U));
  if (!b) return;
  void* slot = valueSlot(b, alignof(U));
  new (slot) U(std::forward<T>(v));
  b->ptr = slot;
  b->mode = Ownership::Value;
  b->destroy = [](void* p) { static_cast<U*>(p)->~U(); };
}

template <class T, class... A>
void emplaceValue(lua_State* L, A&&... a) {
  Box* b = newBox(L, typeKey<T>(), sizeof(T), alignof(T));
  if (!b) return;
  void* slot = valueSlot(b, alignof(T));
  // Aggregates (plain records) take braces: not every compiler forms them from parentheses.
  if constexpr (std::is_constructible_v<T, A&&...>)
    new (slot) T(std::forward<A>(a)...);
  else
    new (slot) T{std::forward<A>(a)...};
  b->ptr = slot;
  b->mode = Ownership::Value;
  b->destroy = [](void* p) { static_cast<T*>(p)->~T(); };
}

template <class T>
void pushBorrowed(lua_State* L, T* p) {
  using U = std::remove_cv_t<T>;
  if (!p) return lua_pushnil(L);
  if (pushCached(L, typeKey<U>(), p)) return;
  Box* b = newBox(L, typeKey<U>(), 0, 1);
  if (!b) return;
  b->ptr = const_cast<U*>(p);
  b->mode = Ownership::Borrowed;
  remember(L, p);
}

template <class T>
void pushShared(lua_State* L, const std::shared_ptr<T>& p) {
  using U = std::remove_cv_t<T>;
  if (!p) return lua_pushnil(L);
  if (pushCached(L, typeKey<U>(), p.get())) return;
  Box* b = newBox(L, typeKey<U>(), 0, 1);
  if (!b) return;
  b->ptr = const_cast<U*>(p.get());
  b->mode = Ownership::Shared;
  b->shared = std::const_pointer_cast<U>(p);
  remember(L, p.get());
}

template <class T>
void pushWeak(lua_State* L, const std::weak_ptr<T>& w) {
  using U = std::remove_cv_t<T>;
  auto p = w.lock();
  if (!p) return lua_pushnil(L);
  if (pushCached(L, typeKey<U>(), p.get())) return;
  Box* b = newBox(L, typeKey<U>(), 0, 1);
  if (!b) return;
  b->ptr = const_cast<U*>(p.get());
  b->mode = Ownership::Weak;
  b->weak = std::const_pointer_cast<U>(p);
  remember(L, p.get());
}

}  // namespace detail

}  // namespace script
