#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "script/Ref.h"
#include "script/Stack.h"
#include "script/Value.h"

namespace script {

// What a call into the scripts gave: its values, or the error with a traceback.
struct CallResult {
  bool ok = false;
  std::string error;      // the runtime's message
  std::string traceback;  // message and stack traceback
  std::vector<Value> values;

  explicit operator bool() const { return ok; }
  std::optional<std::string> text(std::size_t i = 0) const;
  std::optional<double> number(std::size_t i = 0) const;
  std::optional<std::int64_t> integer(std::size_t i = 0) const;
  bool boolean(std::size_t i = 0) const;
  // The i-th value as R (numbers, bool, text, tables, functions, Value).
  template <class R>
  std::optional<R> as(std::size_t i = 0) const;
};

namespace detail {
// Message handler of every call into the scripts: the error text and a traceback.
int messageHandler(lua_State* L);
// Pushes the message handler and the function; returns the state, or null with
// `out` holding the error when the handle cannot be called.
lua_State* beginCall(const Ref* ref, int nargs, CallResult& out);
// The logged failures of invoke(): an unusable handle, or the error on top of the stack
// (popped with the handler).
bool cannotInvoke(const Ref* ref);
bool invokeFailed(lua_State* L);
// Runs the call whose handler sits at `base`; fills `out`, logs failures, restores the stack.
void finishCall(lua_State* L, int base, int nargs, bool keepResults, CallResult& out);
}  // namespace detail

// A callable reference to a script function. Copies share the reference; dropping the
// last copy on any thread queues it for the runtime's maintenance step. Calls happen on
// the main thread; a handle that outlived its runtime reports an error instead.
class FunctionRef {
 public:
  FunctionRef() = default;
  explicit FunctionRef(std::shared_ptr<detail::Ref> ref) : ref_(std::move(ref)) {}

  explicit operator bool() const { return ref_ && ref_->state(); }
  bool empty() const { return !ref_; }

  template <class... A>
  CallResult call(A&&... args) const {
    return run(true, std::forward<A>(args)...);
  }
  // Same, but drops the results: the cheapest way to call a per-frame function.
  // Failures are logged the same way.
  template <class... A>
  bool invoke(A&&... args) const {
    constexpr int n = static_cast<int>(sizeof...(A));
    const detail::Ref* r = ref_.get();
    lua_State* L = r ? r->state() : nullptr;
    // Lua guarantees LUA_MINSTACK free slots above the current frame; ask only beyond that.
    if (!L || (lua_gettop(L) + n + 2 > LUA_MINSTACK && !lua_checkstack(L, n + 2)))
      return detail::cannotInvoke(r);
    lua_pushcfunction(L, detail::messageHandler);
    r->push(L);
    (script::push(L, std::forward<A>(args)), ...);
    if (lua_pcall(L, n, 0, -n - 2) == LUA_OK) {
      lua_pop(L, 1);
      return true;
    }
    return detail::invokeFailed(L);
  }
  CallResult callValues(const std::vector<Value>& args) const;

  void push(lua_State* L) const;
  const std::shared_ptr<detail::Ref>& ref() const { return ref_; }
  bool sameAs(const FunctionRef& other) const;
  // The function at `idx`; empty for nil. Any other type raises a Lua error.
  static FunctionRef fromStack(lua_State* L, int idx);

 private:
  template <class... A>
  CallResult run(bool keep, A&&... args) const {
    CallResult out;
    lua_State* L = detail::beginCall(ref_.get(), static_cast<int>(sizeof...(A)), out);
    if (!L) return out;
    int base = lua_gettop(L) - 1;
    (script::push(L, std::forward<A>(args)), ...);
    detail::finishCall(L, base, static_cast<int>(sizeof...(A)), keep, out);
    return out;
  }

  std::shared_ptr<detail::Ref> ref_;
};

template <class R>
std::optional<R> CallResult::as(std::size_t i) const {
  if (i >= values.size()) return std::nullopt;
  const Value& v = values[i];
  if constexpr (std::is_same_v<R, bool>) {
    return v.boolean();
  } else if constexpr (std::is_integral_v<R>) {
    if (auto n = v.integer()) return static_cast<R>(*n);
    return std::nullopt;
  } else if constexpr (std::is_floating_point_v<R>) {
    if (auto n = v.number()) return static_cast<R>(*n);
    return std::nullopt;
  } else if constexpr (std::is_same_v<R, std::string>) {
    return v.text();
  } else if constexpr (std::is_same_v<R, Value>) {
    return v;
  } else if constexpr (std::is_same_v<R, TableRef>) {
    return v.table();
  } else if constexpr (std::is_same_v<R, FunctionRef>) {
    return v.function();
  } else {
    static_assert(sizeof(R) == 0, "unsupported result type");
  }
}

template <>
struct Stack<FunctionRef> {
  static void push(lua_State* L, const FunctionRef& f) { f.push(L); }
  static FunctionRef get(lua_State* L, int i) { return FunctionRef::fromStack(L, i); }
  static bool is(lua_State* L, int i) { return lua_isfunction(L, i); }
};

// A script function as a host callable of any supported shape. Failures are logged by
// the call; a callable with a result gives R{} when the call failed or returned nothing.
template <class R, class... A>
struct Stack<std::function<R(A...)>> {
  static std::function<R(A...)> get(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return {};
    return wrap(FunctionRef::fromStack(L, i));
  }
  static bool is(lua_State* L, int i) { return lua_isfunction(L, i) || lua_isnil(L, i); }

  static std::function<R(A...)> wrap(FunctionRef f) {
    if (f.empty()) return {};
    return [f = std::move(f)](A... a) -> R {
      if constexpr (std::is_void_v<R>) {
        f.invoke(std::forward<A>(a)...);
      } else {
        CallResult r = f.call(std::forward<A>(a)...);
        if (auto v = r.template as<R>(0)) return std::move(*v);
        return R{};
      }
    };
  }
};

}  // namespace script
