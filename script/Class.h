#pragma once

// Publishing a host type to scripts. A subsystem's bindings file does, once per runtime:
//
//   script::Class<Random>(rt, "Core.Util.Random", "Seeded pseudo-random numbers.")
//       .constructor<>()
//       .constructor<std::int32_t>("Seeded generator.")
//       .method("Next", &Random::next, {"Integer in [min, max).", {"min", "max"}})
//       .method("Next", [](Random& r) { return r.next(0, 100); })   // overload by arity
//       .function("Shared", &Random::shared)                         // Random.Shared()
//       .field("seed", &Random::seed)
//       .property("count", &Random::count)                           // read-only
//       .value("Max", 100)
//       .op(script::Op::Eq, [](const Random& a, const Random& b) { return a.seed == b.seed; });
//
//   script::Class<Special>(rt, "Core.Util.Special").base<Random>();  // base published first
//   script::Enum<DirectoryType>(rt, "DirectoryType").value("ReadPath", DirectoryType::ReadPath);
//
// Scripts then write Core.Util.Random(7), Core.Util.Random.new(), r:Next(1, 6),
// Core.Util.Random.Shared(), r.seed = 3, Core.Util.Random.Max.
// Functions and members take plain C++ types; see script/Stack.h for what converts. A
// callable used as a method takes the object first, as T& or const T&. Overloads are chosen
// by argument count, then by argument types in the order they were added. Return a
// std::tuple for extra results, script::ArrayView / ListView (or a std::vector) for arrays.
// Objects reach scripts by value (T), shared (std::shared_ptr<T>), weak (std::weak_ptr<T>:
// nil once gone, "cannot use object after it has been released" on use) or borrowed (T*).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "script/FunctionRef.h"
#include "script/Registry.h"
#include "script/Runtime.h"
#include "script/Stack.h"
#include "script/TypeName.h"

namespace script {

enum class Op { Add, Sub, Mul, Div, Mod, Unm, Eq, Lt, Le, ToString, Len, Concat };

namespace detail {

const char* opName(Op op);
// "a + b" and the like, for the API reference.
const char* opText(Op op);
[[noreturn]] void stackUnbalanced(lua_State* L, int expected, int actual);

template <class R, class... A>
struct FnSig {
  using Ret = R;
  using Args = std::tuple<A...>;
};

template <class F>
struct FreeSig : FreeSig<decltype(&F::operator())> {};
template <class R, class... A>
struct FreeSig<R (*)(A...)> : FnSig<R, A...> {};
template <class R, class... A>
struct FreeSig<R (*)(A...) noexcept> : FnSig<R, A...> {};
template <class R, class C, class... A>
struct FreeSig<R (C::*)(A...)> : FnSig<R, A...> {};
template <class R, class C, class... A>
struct FreeSig<R (C::*)(A...) const> : FnSig<R, A...> {};
template <class R, class C, class... A>
struct FreeSig<R (C::*)(A...) noexcept> : FnSig<R, A...> {};
template <class R, class C, class... A>
struct FreeSig<R (C::*)(A...) const noexcept> : FnSig<R, A...> {};

template <class M>
struct MemberSig;
template <class R, class C, class... A>
struct MemberSig<R (C::*)(A...)> : FnSig<R, A...> {};
template <class R, class C, class... A>
struct MemberSig<R (C::*)(A...) const> : FnSig<R, A...> {};
template <class R, class C, class... A>
struct MemberSig<R (C::*)(A...) noexcept> : FnSig<R, A...> {};
template <class R, class C, class... A>
struct MemberSig<R (C::*)(A...) const noexcept> : FnSig<R, A...> {};

template <class T>
inline constexpr bool kOptional = false;
template <class T>
inline constexpr bool kOptional<std::optional<T>> = true;

template <class... A>
constexpr int requiredArgs() {
  constexpr bool opt[] = {kOptional<std::remove_cvref_t<A>>..., false};
  int n = static_cast<int>(sizeof...(A));
  while (n > 0 && opt[n - 1]) --n;
  return n;
}

template <class P>
decltype(auto) arg(lua_State* L, int i) {
  return Stack<std::remove_cvref_t<P>>::get(L, i);
}

// The arguments from stack index `first` on, converted left to right (a braced list fixes
// the order), so an error names the first bad argument.
template <class... A>
using Args = std::tuple<decltype(arg<A>(nullptr, 0))...>;
template <class... A, std::size_t... I>
Args<A...> takeArgs([[maybe_unused]] lua_State* L, [[maybe_unused]] int first,
                    std::index_sequence<I...>) {
  return Args<A...>{arg<A>(L, static_cast<int>(I) + first)...};
}
template <std::size_t I, class Tuple>
decltype(auto) pass(Tuple& t) {
  return std::forward<std::tuple_element_t<I, Tuple>>(std::get<I>(t));
}

// Runs a binding body: checks the stack balance in debug builds and turns a host
// exception into a script error once the body's locals are gone.
template <class Body>
int guarded(lua_State* L, Body&& body) {
  std::string message;
  try {
#ifndef NDEBUG
    const int top = lua_gettop(L);
    const int n = body();
    if (lua_gettop(L) != top + n) stackUnbalanced(L, top + n, lua_gettop(L));
    return n;
#else
    return body();
#endif
  } catch (const std::exception& e) {
    message = e.what();
  }
  raiseText(L, message);
}

template <class F, class Sig>
struct FreeInvoker;
template <class F, class R, class... A>
struct FreeInvoker<F, FnSig<R, A...>> {
  template <std::size_t... I>
  static int run([[maybe_unused]] lua_State* L, F& f, std::index_sequence<I...> seq) {
    [[maybe_unused]] auto args = takeArgs<A...>(L, 1, seq);
    if constexpr (std::is_void_v<R>) {
      f(pass<I>(args)...);
      return 0;
    } else {
      return pushResult<R>(L, f(pass<I>(args)...));
    }
  }
  static int invoke(lua_State* L, void* p) {
    F& f = static_cast<StoredFn<F>*>(p)->f;
    return guarded(L, [&] { return run(L, f, std::index_sequence_for<A...>{}); });
  }
  template <std::size_t... I>
  static bool matchAt([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
    return (Stack<std::remove_cvref_t<A>>::is(L, static_cast<int>(I) + 1) && ...);
  }
  static bool match(lua_State* L) { return matchAt(L, std::index_sequence_for<A...>{}); }
  static constexpr int kMin = requiredArgs<A...>();
  static constexpr int kMax = static_cast<int>(sizeof...(A));
};

template <class T, class M, class Sig>
struct MemberInvoker;
template <class T, class M, class R, class... A>
struct MemberInvoker<T, M, FnSig<R, A...>> {
  template <std::size_t... I>
  static int run(lua_State* L, M pm, std::index_sequence<I...> seq) {
    T& self = Stack<T>::get(L, 1);
    [[maybe_unused]] auto args = takeArgs<A...>(L, 2, seq);
    if constexpr (std::is_void_v<R>) {
      (self.*pm)(pass<I>(args)...);
      return 0;
    } else {
      return pushResult<R>(L, (self.*pm)(pass<I>(args)...));
    }
  }
  static int invoke(lua_State* L, void* p) {
    M pm = static_cast<StoredFn<M>*>(p)->f;
    return guarded(L, [&] { return run(L, pm, std::index_sequence_for<A...>{}); });
  }
  template <std::size_t... I>
  static bool matchAt([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
    return Stack<T>::is(L, 1) &&
           (Stack<std::remove_cvref_t<A>>::is(L, static_cast<int>(I) + 2) && ...);
  }
  static bool match(lua_State* L) { return matchAt(L, std::index_sequence_for<A...>{}); }
  static constexpr int kMin = requiredArgs<A...>() + 1;
  static constexpr int kMax = static_cast<int>(sizeof...(A)) + 1;
};

template <class T, class... A>
struct CtorInvoker {
  template <std::size_t... I>
  static int run([[maybe_unused]] lua_State* L, std::index_sequence<I...> seq) {
    [[maybe_unused]] auto args = takeArgs<A...>(L, 1, seq);
    emplaceValue<T>(L, pass<I>(args)...);
    return 1;
  }
  static int invoke(lua_State* L, void*) {
    return guarded(L, [&] { return run(L, std::index_sequence_for<A...>{}); });
  }
  template <std::size_t... I>
  static bool matchAt([[maybe_unused]] lua_State* L, std::index_sequence<I...>) {
    return (Stack<std::remove_cvref_t<A>>::is(L, static_cast<int>(I) + 1) && ...);
  }
  static bool match(lua_State* L) { return matchAt(L, std::index_sequence_for<A...>{}); }
};

template <class Tuple>
struct ParamNames;
template <class... A>
struct ParamNames<std::tuple<A...>> {
  static std::vector<TypeNameFn> get() { return {&TypeName<std::remove_cvref_t<A>>::get...}; }
};
template <class Tuple>
struct DropFirst;
template <class A, class... B>
struct DropFirst<std::tuple<A, B...>> {
  using type = std::tuple<B...>;
};
template <>
struct DropFirst<std::tuple<>> {
  using type = std::tuple<>;
};

template <class Sig>
FunctionDoc functionDoc(std::string_view name, Doc doc, bool dropSelf) {
  FunctionDoc d;
  d.name = std::string(name);
  d.doc = std::move(doc);
  if (dropSelf)
    d.params = ParamNames<typename DropFirst<typename Sig::Args>::type>::get();
  else
    d.params = ParamNames<typename Sig::Args>::get();
  d.results = ResultNames<std::remove_cvref_t<typename Sig::Ret>>::get();
  return d;
}

}  // namespace detail

template <class T>
class Class {
 public:
  Class(Registry& r, std::string_view fullName, Doc doc = {})
      : reg_(r), info_(r.declareClass(fullName, typeKey<T>())) {
    if (!doc.text.empty()) info_.doc = std::move(doc);
  }
  Class(Runtime& rt, std::string_view fullName, Doc doc = {})
      : Class(rt.registry(), fullName, std::move(doc)) {}

  // Declares a published base: its members are reachable and a T passes where a B is expected.
  template <class B>
  Class& base() {
    static_assert(std::is_base_of_v<B, T>);
    ClassInfo* b = reg_.find(typeKey<B>());
    if (!b) throw std::logic_error("base class must be published before " + info_.fullName);
    reg_.addBase(info_, *b, [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
    return *this;
  }

  // T(A...), callable as Type(...) and Type.new(...).
  template <class... A>
  Class& constructor(Doc doc = {}) {
    using I = detail::CtorInvoker<T, A...>;
    constexpr int n = static_cast<int>(sizeof...(A));
    FunctionDoc d = detail::functionDoc<detail::FnSig<T, A...>>("new", std::move(doc), false);
    reg_.addFunction(info_, MemberKind::Constructor, "new",
                     {&I::invoke, nullptr, detail::requiredArgs<A...>(), n, &I::match},
                     std::move(d));
    return *this;
  }
  // A function that makes the object (returning T, std::shared_ptr<T>...), as a constructor.
  template <class F>
  Class& factory(F f, Doc doc = {}) {
    return add<false>(MemberKind::Constructor, "new", std::move(f), std::move(doc));
  }

  // obj:name(...): a member function, or a callable whose first parameter is T& / T*.
  template <class F>
  Class& method(std::string_view name, F f, Doc doc = {}) {
    return add<true>(MemberKind::Method, name, std::move(f), std::move(doc));
  }
  // Type.name(...)
  template <class F>
  Class& function(std::string_view name, F f, Doc doc = {}) {
    return add<false>(MemberKind::Static, name, std::move(f), std::move(doc));
  }
  // A metamethod; overloads take mixed operands, e.g. (const T&, double) and (double, const T&).
  // An operator's meaning is the operator's own: its text and operand names are filled in
  // unless given.
  template <class F>
  Class& op(Op o, F f, Doc doc = {}) {
    constexpr std::size_t n = std::tuple_size_v<typename Sig<F>::Args>;
    if (doc.text.empty()) doc.text = detail::opText(o);
    if (doc.params.empty())
      doc.params = n == 1 ? std::vector<std::string>{"a"} : std::vector<std::string>{"a", "b"};
    return add<false>(MemberKind::Operator, detail::opName(o), std::move(f), std::move(doc));
  }

  template <class M, class C>
  Class& field(std::string_view name, M C::*m, Doc doc = {}) {
    using V = std::remove_cv_t<M>;
    auto get = [m](T& s) -> V { return s.*m; };
    if constexpr (std::is_const_v<M>) {
      return accessor(name, get, nullptr, fieldDoc<V>(name, std::move(doc), true, false));
    } else {
      auto set = [m](T& s, V v) { s.*m = std::move(v); };
      return accessor(name, get, set, fieldDoc<V>(name, std::move(doc), false, false));
    }
  }
  template <class M, class C>
  Class& readonly(std::string_view name, M C::*m, Doc doc = {}) {
    using V = std::remove_cv_t<M>;
    auto get = [m](T& s) -> V { return s.*m; };
    return accessor(name, get, nullptr, fieldDoc<V>(name, std::move(doc), true, false));
  }
  // obj.name through functions: a getter (member or callable taking T&) and a setter.
  template <class G, class S>
  requires(!std::is_convertible_v<S, Doc>) Class& property(std::string_view name, G get, S set,
                                                           Doc doc = {}) {
    using V = std::remove_cvref_t<typename Sig<G>::Ret>;
    return accessor(name, get, set, fieldDoc<V>(name, std::move(doc), false, true));
  }
  template <class G>
  Class& property(std::string_view name, G get, Doc doc = {}) {
    using V = std::remove_cvref_t<typename Sig<G>::Ret>;
    return accessor(name, get, nullptr, fieldDoc<V>(name, std::move(doc), true, true));
  }
  // Type.name as a variable of the host.
  template <class M>
  Class& staticField(std::string_view name, M* var, Doc doc = {}) {
    using V = std::remove_cv_t<M>;
    auto get = [var]() -> V { return *var; };
    FieldDoc d = fieldDoc<V>(name, std::move(doc), std::is_const_v<M>, false);
    d.isStatic = true;
    if constexpr (std::is_const_v<M>) {
      return staticAccessor(name, get, nullptr, std::move(d));
    } else {
      return staticAccessor(
          name, get, [var](V v) { *var = std::move(v); }, std::move(d));
    }
  }
  template <class G, class S>
  requires(!std::is_convertible_v<S, Doc>) Class& staticProperty(std::string_view name, G get,
                                                                 S set, Doc doc = {}) {
    using V = std::remove_cvref_t<typename detail::FreeSig<G>::Ret>;
    FieldDoc d = fieldDoc<V>(name, std::move(doc), false, true);
    d.isStatic = true;
    return staticAccessor(name, get, set, std::move(d));
  }
  template <class G>
  Class& staticProperty(std::string_view name, G get, Doc doc = {}) {
    using V = std::remove_cvref_t<typename detail::FreeSig<G>::Ret>;
    FieldDoc d = fieldDoc<V>(name, std::move(doc), true, true);
    d.isStatic = true;
    return staticAccessor(name, get, nullptr, std::move(d));
  }
  // Type.Name: an enumeration value or integer constant.
  template <class V>
  requires(std::is_integral_v<V> || std::is_enum_v<V>) Class& value(std::string_view name, V v,
                                                                    Doc doc = {}) {
    reg_.addConstant(info_, name, static_cast<std::int64_t>(v), std::move(doc));
    return *this;
  }
  // obj[i] for integer keys: get(T&, int64) -> V and set(T&, int64, V).
  template <class G, class S>
  Class& indexer(G get, S set) {
    reg_.setIndexer(info_, accessorOf(std::move(get)), accessorOf(std::move(set)));
    return *this;
  }

  ClassInfo& info() { return info_; }

 private:
  template <class F>
  using Sig = std::conditional_t<std::is_member_function_pointer_v<F>, detail::MemberSig<F>,
                                 detail::FreeSig<F>>;

  template <class F>
  detail::Overload overloadOf(F f) {
    if constexpr (std::is_member_function_pointer_v<F>) {
      return memberOverload(f, static_cast<typename detail::MemberSig<F>::Args*>(nullptr));
    } else {
      return freeOverload(std::move(f), static_cast<typename detail::FreeSig<F>::Args*>(nullptr));
    }
  }
  template <class F, class... A>
  detail::Overload memberOverload(F f, std::tuple<A...>*) {
    using I = detail::MemberInvoker<T, F, detail::FnSig<typename Sig<F>::Ret, A...>>;
    return {&I::invoke, reg_.store(f), I::kMin, I::kMax, &I::match};
  }
  template <class F, class... A>
  detail::Overload freeOverload(F f, std::tuple<A...>*) {
    using I = detail::FreeInvoker<F, detail::FnSig<typename Sig<F>::Ret, A...>>;
    return {&I::invoke, reg_.store(std::move(f)), I::kMin, I::kMax, &I::match};
  }
  template <class F>
  detail::Accessor accessorOf(F f) {
    if constexpr (std::is_null_pointer_v<F>) {
      return {};
    } else {
      detail::Overload o = overloadOf(std::move(f));
      return {o.invoke, o.fn};
    }
  }

  template <bool IsMethod, class F>
  Class& add(MemberKind kind, std::string_view name, F f, Doc doc) {
    if constexpr (IsMethod && !std::is_member_function_pointer_v<F>)
      checkSelf(static_cast<typename detail::FreeSig<F>::Args*>(nullptr));
    const bool dropSelf = IsMethod && !std::is_member_function_pointer_v<F>;
    FunctionDoc d = detail::functionDoc<Sig<F>>(name, std::move(doc), dropSelf);
    reg_.addFunction(info_, kind, name, overloadOf(std::move(f)), std::move(d));
    return *this;
  }

  template <class... A>
  static void checkSelf(std::tuple<A...>*) {
    static_assert(sizeof...(A) > 0, "a method's first parameter is the object");
    if constexpr (sizeof...(A) > 0) {
      using Self = std::tuple_element_t<0, std::tuple<A...>>;
      static_assert(
          std::is_lvalue_reference_v<Self> && std::is_base_of_v<std::remove_cvref_t<Self>, T>,
          "a method's first parameter is the object, taken as T& or const T&");
    }
  }

  template <class V>
  FieldDoc fieldDoc(std::string_view name, Doc doc, bool readOnly, bool property) {
    FieldDoc d;
    d.name = std::string(name);
    d.doc = std::move(doc);
    d.type = &TypeName<V>::get;
    d.readOnly = readOnly;
    d.property = property;
    return d;
  }
  template <class G, class S>
  Class& accessor(std::string_view name, G get, S set, FieldDoc d) {
    reg_.addAccessor(info_, name, accessorOf(std::move(get)), accessorOf(std::move(set)),
                     std::move(d));
    return *this;
  }
  template <class G, class S>
  Class& staticAccessor(std::string_view name, G get, S set, FieldDoc d) {
    reg_.addAccessor(info_, name, accessorOf(std::move(get)), accessorOf(std::move(set)),
                     std::move(d));
    return *this;
  }

  Registry& reg_;
  ClassInfo& info_;
};

// A whole enumeration as its own table: DirectoryType.ReadPath.
template <class E>
class Enum {
 public:
  Enum(Registry& r, std::string_view fullName, Doc doc = {})
      : reg_(r), info_(r.declareEnum(fullName, typeKey<E>())) {
    if (!doc.text.empty()) info_.doc = std::move(doc);
  }
  Enum(Runtime& rt, std::string_view fullName, Doc doc = {})
      : Enum(rt.registry(), fullName, std::move(doc)) {}

  Enum& value(std::string_view name, E v, Doc doc = {}) {
    reg_.addEnumValue(info_, name, static_cast<std::int64_t>(v), std::move(doc));
    return *this;
  }

 private:
  Registry& reg_;
  EnumInfo& info_;
};

}  // namespace script

// Views need Class<T> to publish themselves.
#include "script/ArrayView.h"  // IWYU pragma: export
