/*
 * Builds the type names that describe host signatures to script authors. Each TypeName
 * specialisation turns one C++ type into text, and wrappers such as pointers, vectors and
 * functions recurse into the types they hold. Enums and classes are looked up in the Registry
 * passed in. ResultNames returns function pointers rather than strings, so a signature can be
 * recorded first and its names resolved later, against whatever is registered by then.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "script/Bytes.h"
#include "script/Registry.h"
#include "script/Stack.h"

namespace script {

class FunctionRef;
template <class T>
class ArrayView;
template <class T>
class ListView;

// The script-side name of a host type, for the API reference.
template <class T>
struct TypeName {
  static std::string get(const Registry& r) {
    using U = std::remove_cvref_t<T>;
    // An unregistered enum falls back to "integer", which is how Stack passes enums, and an
    // unregistered class to "any".
    if constexpr (std::is_enum_v<U>) {
      const EnumInfo* e = r.findEnum(typeKey<U>());
      return e ? e->fullName : "integer";
    } else if constexpr (std::is_class_v<U>) {
      const ClassInfo* c = r.find(typeKey<U>());
      return c ? c->fullName : "any";
    } else {
      return "any";
    }
  }
};

// Parameters are numbered from 1 because their C++ names are not available: int and std::string
// give "a1: integer, a2: string". An empty pack gives an empty string.
template <class... T>
std::string typeList(const Registry& r) {
  std::string out;
  int i = 0;
  ((out += (i ? ", a" : "a") + std::to_string(i + 1) + ": " + TypeName<T>::get(r), ++i), ...);
  return out;
}

// Defines full specialisations, which win over the partial ones below. That is why a vector of
// std::uint8_t reads "string" and not an ArrayView, and const char* gets no "?".
#define LH_SCRIPT_TYPENAME(T, NAME)                          \
  template <>                                                \
  struct TypeName<T> {                                       \
    static std::string get(const Registry&) { return NAME; } \
  };
LH_SCRIPT_TYPENAME(void, "nil")
LH_SCRIPT_TYPENAME(bool, "boolean")
LH_SCRIPT_TYPENAME(float, "number")
LH_SCRIPT_TYPENAME(double, "number")
LH_SCRIPT_TYPENAME(std::string, "string")
LH_SCRIPT_TYPENAME(std::string_view, "string")
LH_SCRIPT_TYPENAME(const char*, "string")
LH_SCRIPT_TYPENAME(Bytes, "string")
LH_SCRIPT_TYPENAME(std::vector<std::uint8_t>, "string")
LH_SCRIPT_TYPENAME(TableRef, "table")
LH_SCRIPT_TYPENAME(FunctionRef, "function")
LH_SCRIPT_TYPENAME(Value, "any")
LH_SCRIPT_TYPENAME(NullCheck, "any")
LH_SCRIPT_TYPENAME(std::nullptr_t, "nil")
#undef LH_SCRIPT_TYPENAME

template <std::integral T>
requires(!std::same_as<T, bool>) struct TypeName<T> {
  static std::string get(const Registry&) { return "integer"; }
};
template <class T>
struct TypeName<T*> {
  // The "?" marks that nil is accepted, as it is by Stack<T*>. Const is stripped first, so const
  // and plain pointers share a name.
  static std::string get(const Registry& r) { return TypeName<std::remove_cv_t<T>>::get(r) + "?"; }
};
template <class T>
struct TypeName<std::shared_ptr<T>> {
  static std::string get(const Registry& r) { return TypeName<T>::get(r) + "?"; }
};
template <class T>
struct TypeName<std::weak_ptr<T>> {
  static std::string get(const Registry& r) { return TypeName<T>::get(r) + "?"; }
};
template <class T>
struct TypeName<std::optional<T>> {
  static std::string get(const Registry& r) { return TypeName<T>::get(r) + "?"; }
};
template <class T>
struct TypeName<std::vector<T>> {
  static std::string get(const Registry& r) { return "ArrayView<" + TypeName<T>::get(r) + ">"; }
};
template <class T>
struct TypeName<ArrayView<T>> {
  static std::string get(const Registry& r) { return "ArrayView<" + TypeName<T>::get(r) + ">"; }
};
template <class T>
struct TypeName<ListView<T>> {
  static std::string get(const Registry& r) { return "ListView<" + TypeName<T>::get(r) + ">"; }
};
template <class R, class... A>
struct TypeName<std::function<R(A...)>> {
  static std::string get(const Registry& r) {
    // A std::function<bool(int)> becomes "fun(a1: integer): boolean"; a void result adds no
    // suffix.
    std::string out = "fun(" + typeList<A...>(r) + ")";
    if constexpr (!std::is_void_v<R>) out += ": " + TypeName<R>::get(r);
    return out;
  }
};

// Result types: a tuple or pair is several results, void none.
template <class R>
struct ResultNames {
  // One entry per Lua result: void gives an empty list and a plain type a single entry, in step
  // with kPushCount for tuples and pairs.
  static std::vector<TypeNameFn> get() {
    if constexpr (std::is_void_v<R>) {
      return {};
    } else {
      return {&TypeName<std::remove_cvref_t<R>>::get};
    }
  }
};
template <class... T>
struct ResultNames<std::tuple<T...>> {
  static std::vector<TypeNameFn> get() { return {&TypeName<std::remove_cvref_t<T>>::get...}; }
};
template <class A, class B>
struct ResultNames<std::pair<A, B>> {
  static std::vector<TypeNameFn> get() { return {&TypeName<A>::get, &TypeName<B>::get}; }
};

}  // namespace script
