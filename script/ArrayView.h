#pragma once

// Host arrays and lists seen by scripts without copying: v.Length (arrays) or v.Count
// (lists), #v, 0-based v[i] read and write, v:ToTable() for a 1-based table.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "script/Class.h"
#include "script/Ref.h"
#include "script/Registry.h"
#include "script/Stack.h"

namespace script {

// Pushed as a new 1-based table holding copies of the elements: what ToTable() returns.
template <class T>
struct Sequence {
  const std::vector<T>* items;
};

namespace detail {
template <class View>
void ensurePublished(lua_State* L) {
  Registry& r = *RuntimeCore::from(L)->registry;
  if (!r.find(typeKey<View>())) View::publish(r);
}
}  // namespace detail

template <class T>
struct TypeName<Sequence<T>> {
  static std::string get(const Registry& r) { return TypeName<T>::get(r) + "[]"; }
};

template <class T>
struct Stack<Sequence<T>> {
  static void push(lua_State* L, const Sequence<T>& s) {
    lua_createtable(L, static_cast<int>(s.items->size()), 0);
    lua_Integer i = 1;
    for (const T& v : *s.items) {
      Stack<T>::push(L, v);
      lua_rawseti(L, -2, i++);
    }
  }
};

// Shared behaviour of the two views: element access over a vector owned elsewhere
// (borrowed: the owner outlives the view) or shared with the view.
template <class T>
class VectorView {
 public:
  VectorView() : owner_(std::make_shared<std::vector<T>>()), v_(owner_.get()) {}
  explicit VectorView(std::vector<T>& v) : v_(&v) {}
  explicit VectorView(std::shared_ptr<std::vector<T>> v) : owner_(std::move(v)), v_(owner_.get()) {}

  std::vector<T>& vec() const { return *v_; }
  std::int64_t size() const { return static_cast<std::int64_t>(v_->size()); }
  T& at(std::int64_t i) const {
    if (i < 0 || i >= size()) throw std::out_of_range("index out of range");
    return (*v_)[static_cast<std::size_t>(i)];
  }

 protected:
  template <class View>
  static void publishCommon(Class<View>& c) {
    c.op(Op::Len, [](View& v) { return v.size(); })
        .method(
            "ToTable", [](View& v) { return Sequence<T>{&v.vec()}; },
            "The elements as a 1-based table.")
        .indexer([](View& v, std::int64_t i) -> T { return v.at(i); },
                 [](View& v, std::int64_t i, T value) { v.at(i) = std::move(value); });
  }

 private:
  std::shared_ptr<std::vector<T>> owner_;
  std::vector<T>* v_ = nullptr;
};

template <class T>
class ArrayView : public VectorView<T> {
 public:
  using VectorView<T>::VectorView;
  static void publish(Registry& r) {
    Class<ArrayView> c(r, "ArrayView<" + TypeName<T>::get(r) + ">", "A host array, 0-based.");
    publishMembers(c);
  }
  // The members on a class published under a name of its own (Engine.Vector3Array).
  static void publishMembers(Class<ArrayView>& c) {
    c.property(
        "Length", [](ArrayView& v) { return v.size(); }, "Number of elements.");
    VectorView<T>::publishCommon(c);
  }
};

template <class T>
class ListView : public VectorView<T> {
 public:
  using VectorView<T>::VectorView;
  static void publish(Registry& r) {
    Class<ListView> c(r, "ListView<" + TypeName<T>::get(r) + ">", "A host list, 0-based.");
    publishMembers(c);
  }
  static void publishMembers(Class<ListView>& c) {
    c.property(
         "Count", [](ListView& v) { return v.size(); }, "Number of elements.")
        .method("Add", [](ListView& v, T value) { v.vec().push_back(std::move(value)); },
                {"Appends an element.", {"value"}})
        .method(
            "Clear", [](ListView& v) { v.vec().clear(); }, "Removes every element.");
    VectorView<T>::publishCommon(c);
  }
};

template <class View>
struct ViewStack {
  static void push(lua_State* L, const View& v) {
    detail::ensurePublished<View>(L);
    detail::pushValue(L, v);
  }
  static View& get(lua_State* L, int i) {
    return *static_cast<View*>(detail::toObject(L, i, typeKey<View>(), false));
  }
  static bool is(lua_State* L, int i) { return detail::isObject(L, i, typeKey<View>()); }
};
template <class T>
struct Stack<ArrayView<T>> : ViewStack<ArrayView<T>> {};
template <class T>
struct Stack<ListView<T>> : ViewStack<ListView<T>> {};

// A vector returned to scripts becomes an array view that owns it; a vector taken from
// scripts comes from a view or a 1-based sequence.
template <class T>
struct Stack<std::vector<T>> {
  static void push(lua_State* L, std::vector<T> v) {
    Stack<ArrayView<T>>::push(L, ArrayView<T>(std::make_shared<std::vector<T>>(std::move(v))));
  }
  static std::vector<T> get(lua_State* L, int i) {
    if (lua_istable(L, i)) {
      std::vector<T> out;
      const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, i));
      out.reserve(static_cast<std::size_t>(n));
      for (lua_Integer k = 1; k <= n; ++k) {
        lua_rawgeti(L, i, k);
        out.push_back(Stack<T>::get(L, -1));
        lua_pop(L, 1);
      }
      return out;
    }
    if (Stack<ArrayView<T>>::is(L, i)) return Stack<ArrayView<T>>::get(L, i).vec();
    if (Stack<ListView<T>>::is(L, i)) return Stack<ListView<T>>::get(L, i).vec();
    luaL_typeerror(L, i, "table");
    return {};
  }
  static bool is(lua_State* L, int i) {
    return lua_istable(L, i) || Stack<ArrayView<T>>::is(L, i) || Stack<ListView<T>>::is(L, i);
  }
};

}  // namespace script
