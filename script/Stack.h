/*
 * Moves values between C++ and the Lua stack, with the C++ type choosing the conversion at compile
 * time. A push leaves its values on top of the stack, a get reads one index, and is() tests an
 * index. The two readers need not agree, since several get functions take more than their is()
 * admits. Scalars and strings go straight to the Lua API, while classes without a specialisation
 * travel as userdata through the detail functions, keyed by typeKey. The free push and pushResult
 * pick the specialisation for a caller, and kPushCount tells how many values it left.
 */
#pragma once

// Conversions between host values and the Lua stack: Stack<T>::push / get / is.
// Published host classes use the primary template; everything else is specialised.

#include <concepts>
#include <cstdint>
#include <limits>
#include <lua.hpp>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "script/Bytes.h"
#include "script/ObjectBox.h"
#include "script/TableRef.h"
#include "script/Value.h"

namespace script {

// Published host classes: pushed by value (the userdata owns a copy), read by reference.
template <class T>
struct Stack {
  static_assert(std::is_class_v<T>, "this type cannot cross to scripts");
  static constexpr bool kObject = true;
  static void push(lua_State* L, const T& v) { detail::pushValue(L, v); }
  static void push(lua_State* L, T&& v) { detail::pushValue(L, std::move(v)); }
  // The reference points at the object the script holds, not at a copy, so changes through it are
  // seen by the script and it must not outlive that object.
  static T& get(lua_State* L, int i) {
    return *static_cast<T*>(detail::toObject(L, i, typeKey<T>(), false));
  }
  static bool is(lua_State* L, int i) { return detail::isObject(L, i, typeKey<T>()); }
};

// True for types served by the primary template, because the specialisations here define no
// kObject. A type that is neither specialised nor a class stops the build at the static_assert
// instead of yielding false.
template <class T>
concept HostObject = requires {
  Stack<T>::kObject;
};

// Raw pointers are borrowed: the host guarantees the object outlives the script's use.
template <class T>
requires std::is_class_v<std::remove_cv_t<T>>
struct Stack<T*> {
  using U = std::remove_cv_t<T>;
  static void push(lua_State* L, T* p) { detail::pushBorrowed(L, p); }
  // Nil is an accepted argument here, as is() shows, so a bound function taking a pointer must be
  // ready for null.
  static T* get(lua_State* L, int i) {
    return static_cast<U*>(detail::toObject(L, i, typeKey<U>(), true));
  }
  static bool is(lua_State* L, int i) {
    return lua_isnil(L, i) || detail::isObject(L, i, typeKey<U>());
  }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
  using U = std::remove_cv_t<T>;
  static void push(lua_State* L, const std::shared_ptr<T>& p) { detail::pushShared(L, p); }
  // Nil or a missing argument gives an empty pointer. Otherwise the result depends on how the box
  // owns its object: shared and still-living weak boxes yield a pointer, and the rest end in the
  // argument error.
  static std::shared_ptr<T> get(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return {};
    void* casted = nullptr;
    detail::Box* b = detail::toBox(L, i, typeKey<U>(), &casted);
    // The aliasing constructor shares the box's ownership count but points at the address toBox
    // reported for U, which need not be the address the owner was created with.
    if (b->mode == Ownership::Shared) return std::shared_ptr<T>(b->shared, static_cast<U*>(casted));
    if (b->mode == Ownership::Weak) {
      if (auto owner = b->weak.lock()) return std::shared_ptr<T>(owner, static_cast<U*>(casted));
    }
    // Reached for other ownership modes and for a weak box whose object has expired. luaL_argerror
    // does not return, so the line after it only satisfies the compiler.
    luaL_argerror(L, i, "object is not shared");
    return {};
  }
  // Tests the type alone. Ownership is checked later, in get, so an object that passes here can
  // still be refused there.
  static bool is(lua_State* L, int i) { return Stack<T*>::is(L, i); }
};

template <class T>
struct Stack<std::weak_ptr<T>> {
  static void push(lua_State* L, const std::weak_ptr<T>& w) { detail::pushWeak(L, w); }
  // Goes through the shared reader, so the object must be alive at this moment. The temporary
  // owner is dropped on return and the caller has to lock the result again before use.
  static std::weak_ptr<T> get(lua_State* L, int i) { return Stack<std::shared_ptr<T>>::get(L, i); }
  static bool is(lua_State* L, int i) { return Stack<T*>::is(L, i); }
};

template <>
struct Stack<bool> {
  static void push(lua_State* L, bool v) { lua_pushboolean(L, v); }
  // Follows Lua truthiness and never raises: nil and a missing argument read as false, while 0 and
  // the empty string read as true. is() is stricter and admits real booleans only.
  static bool get(lua_State* L, int i) { return lua_toboolean(L, i) != 0; }
  static bool is(lua_State* L, int i) { return lua_isboolean(L, i); }
};

namespace detail {
// The integer argument at `i` as T; a value T cannot hold is an argument error, never a wrap.
template <std::integral T>
T checkedInteger(lua_State* L, int i) {
  // Besides integers, this accepts floats with an integral value and strings that convert to one,
  // such as 3.0 or "12". The is() functions built on lua_isinteger refuse both.
  const lua_Integer v = luaL_checkinteger(L, i);
  if (!std::in_range<T>(v)) {
    // For a std::uint8_t, 300 fails with "integer out of range [0, 255]". The upper bound of
    // std::uint64_t does not fit lua_Integer, so the message shows the largest lua_Integer in its
    // place. Building the text on the Lua stack leaves it owned by Lua when the error jumps out of
    // this function.
    lua_pushfstring(L, "integer out of range [%I, %I]",
                    static_cast<lua_Integer>(std::numeric_limits<T>::min()),
                    std::in_range<lua_Integer>(std::numeric_limits<T>::max())
                        ? static_cast<lua_Integer>(std::numeric_limits<T>::max())
                        : std::numeric_limits<lua_Integer>::max());
    luaL_argerror(L, i, lua_tostring(L, -1));
  }
  return static_cast<T>(v);
}
}  // namespace detail

template <std::integral T>
requires(!std::same_as<T, bool>) struct Stack<T> {
  static void push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
  static T get(lua_State* L, int i) { return detail::checkedInteger<T>(L, i); }
  static bool is(lua_State* L, int i) { return lua_isinteger(L, i); }
};

template <std::floating_point T>
struct Stack<T> {
  static void push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
  static T get(lua_State* L, int i) { return static_cast<T>(luaL_checknumber(L, i)); }
  // Integers pass as well, being Lua numbers. Numeric strings do not, although luaL_checknumber in
  // get would convert them.
  static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
};

template <class E>
requires std::is_enum_v<E>
struct Stack<E> {
  static void push(lua_State* L, E v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
  // Only the range of the underlying type is checked, so a number that matches no enumerator still
  // comes through as an E.
  static E get(lua_State* L, int i) {
    return static_cast<E>(detail::checkedInteger<std::underlying_type_t<E>>(L, i));
  }
  static bool is(lua_State* L, int i) { return lua_isinteger(L, i); }
};

template <>
struct Stack<std::string> {
  static void push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
  // Copies by explicit length, so embedded zero bytes survive. A number argument is converted to a
  // string in its stack slot.
  static std::string get(lua_State* L, int i) {
    std::size_t n = 0;
    const char* s = luaL_checklstring(L, i, &n);
    return std::string(s, n);
  }
  static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
};

template <>
struct Stack<std::string_view> {
  static void push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
  // The view points into memory owned by Lua and stays valid only while that string is still
  // reachable, for instance from its stack slot. Copy it to keep it longer.
  static std::string_view get(lua_State* L, int i) {
    std::size_t n = 0;
    const char* s = luaL_checklstring(L, i, &n);
    return {s, n};
  }
  static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
};

template <>
struct Stack<const char*> {
  static void push(lua_State* L, const char* v) {
    if (v)
      lua_pushstring(L, v);
    else
      lua_pushnil(L);
  }
  // Nil or a missing argument gives null. The length is dropped, so a string with an embedded zero
  // byte appears to end there, and the pointer has the same lifetime limit as a string view.
  static const char* get(lua_State* L, int i) { return luaL_optstring(L, i, nullptr); }
  static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING || lua_isnil(L, i); }
};

template <>
struct Stack<Bytes> {
  static void push(lua_State* L, const Bytes& v) { Stack<std::string>::push(L, v.data); }
  static Bytes get(lua_State* L, int i) { return Bytes(Stack<std::string>::get(L, i)); }
  static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
};

// Byte vectors are byte strings too.
template <>
struct Stack<std::vector<std::uint8_t>> {
  static void push(lua_State* L, const std::vector<std::uint8_t>& v) {
    lua_pushlstring(L, reinterpret_cast<const char*>(v.data()), v.size());
  }
  static std::vector<std::uint8_t> get(lua_State* L, int i) {
    std::size_t n = 0;
    const char* s = luaL_checklstring(L, i, &n);
    return {reinterpret_cast<const std::uint8_t*>(s), reinterpret_cast<const std::uint8_t*>(s) + n};
  }
  static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
};

template <>
struct Stack<std::nullptr_t> {
  static void push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
  static std::nullptr_t get(lua_State*, int) { return nullptr; }
  static bool is(lua_State* L, int i) { return lua_isnoneornil(L, i); }
};

template <>
struct Stack<TableRef> {
  static void push(lua_State* L, const TableRef& t) { t.push(L); }
  // Nil turns into an empty handle, although is() admits only tables.
  static TableRef get(lua_State* L, int i) { return TableRef::fromStack(L, i); }
  static bool is(lua_State* L, int i) { return lua_istable(L, i); }
};

// A parameter that takes any argument and tells whether it is null: nil, or a host object
// whose object is gone. For functions such as Engine.Object.IsNull.
struct NullCheck {
  bool isNull = true;
};

// Has no push, so it serves as a parameter only. Since is() accepts everything, it cannot tell one
// argument type from another.
template <>
struct Stack<NullCheck> {
  static NullCheck get(lua_State* L, int i) { return {detail::isNullObject(L, i)}; }
  static bool is(lua_State*, int) { return true; }
};

template <>
struct Stack<Value> {
  static void push(lua_State* L, const Value& v) { v.push(L); }
  static Value get(lua_State* L, int i) { return Value::fromStack(L, i); }
  static bool is(lua_State*, int) { return true; }
};

template <class T>
struct Stack<std::optional<T>> {
  static void push(lua_State* L, const std::optional<T>& v) {
    if (v)
      Stack<T>::push(L, *v);
    else
      lua_pushnil(L);
  }
  // Only nil or absence means empty; a value of the wrong type is still handed to T's reader, with
  // its errors. An optional bool therefore tells nil from false, which a plain bool reads alike.
  static std::optional<T> get(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return std::nullopt;
    return Stack<T>::get(L, i);
  }
  static bool is(lua_State* L, int i) { return lua_isnoneornil(L, i) || Stack<T>::is(L, i); }
};

// Host vectors: pushed as array views, read from views or 1-based sequences.
// Defined in script/ArrayView.h.
template <class T>
struct Stack<std::vector<T>>;

template <class... T>
struct Stack<std::tuple<T...>> {
  // The comma fold pushes left to right, so the first element lies deepest and a script receives
  // the results in tuple order.
  static void push(lua_State* L, const std::tuple<T...>& t) {
    std::apply(
        [L](const auto&... v) { (Stack<std::remove_cvref_t<decltype(v)>>::push(L, v), ...); }, t);
  }
};

template <class A, class B>
struct Stack<std::pair<A, B>> {
  static void push(lua_State* L, const std::pair<A, B>& p) {
    Stack<A>::push(L, p.first);
    Stack<B>::push(L, p.second);
  }
};

// How many Lua values a pushed T becomes.
template <class T>
inline constexpr int kPushCount = 1;
// Must equal what the matching push leaves on the stack, because pushResult returns it as the
// count. A tuple of three gives 3 and an empty tuple gives 0.
template <class... T>
inline constexpr int kPushCount<std::tuple<T...>> = sizeof...(T);
template <class A, class B>
inline constexpr int kPushCount<std::pair<A, B>> = 2;

// Stripping references and const sends int& and const int alike to Stack<int>. Arrays are not
// turned into pointers by this, hence the separate overload for literals.
template <class T>
void push(lua_State* L, T&& v) {
  Stack<std::remove_cvref_t<T>>::push(L, std::forward<T>(v));
}
// String literals and char arrays.
inline void push(lua_State* L, const char* s) { Stack<const char*>::push(L, s); }

// Pushes a function result: references to host objects are borrowed, others copied.
template <class R>
int pushResult(lua_State* L, R&& r) {
  using U = std::remove_cvref_t<R>;
  // R is a reference type only when the argument is an lvalue. A host object returned by reference
  // is thus borrowed and must outlive the script's use of it, while one returned by value is moved
  // into the userdata. A std::string& is copied, as it is no HostObject.
  if constexpr (std::is_lvalue_reference_v<R> && HostObject<U>) {
    detail::pushBorrowed(L, &r);
    return 1;
  } else {
    Stack<U>::push(L, std::forward<R>(r));
    return kPushCount<U>;
  }
}

template <class T>
Value Value::object(T v) {
  Value out;
  out.kind_ = Kind::Object;
  // The captured object is const inside the lambda, so each push hands a published class over as a
  // fresh copy and the Value can be pushed again. Copies of the Value share this one closure.
  // std::function needs T to be copyable.
  out.push_ = std::make_shared<std::function<void(lua_State*)>>(
      [v = std::move(v)](lua_State* L) { Stack<T>::push(L, v); });
  return out;
}

}  // namespace script
