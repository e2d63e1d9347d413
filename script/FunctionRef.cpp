#include "script/FunctionRef.h"

#include <string>

#include "script/ScriptErrors.h"

namespace script {

namespace {

// Must match the heading luaL_traceback writes after the message, since finishCallError cuts the
// text there.
constexpr std::string_view kTracebackMark = "\nstack traceback:";

}  // namespace

int detail::messageHandler(lua_State* L) {
  const char* msg = lua_tostring(L, 1);
  if (!msg) {
    // Non-string errors get their text from __tostring if that yields a string, otherwise from a
    // line naming their type.
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING)
      msg = lua_tostring(L, -1);
    else
      msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  // Level 1 starts the trace at the function that raised the error, leaving this handler out.
  luaL_traceback(L, L, msg, 1);
  return 1;
}

namespace {

void fail(CallResult& out, std::string message) {
  out.ok = false;
  out.error = message;
  out.traceback = std::move(message);
  ScriptErrors::report(out.traceback);
}

}  // namespace

std::optional<std::string> CallResult::text(std::size_t i) const {
  return i < values.size() ? values[i].text() : std::nullopt;
}
std::optional<double> CallResult::number(std::size_t i) const {
  return i < values.size() ? values[i].number() : std::nullopt;
}
std::optional<std::int64_t> CallResult::integer(std::size_t i) const {
  return i < values.size() ? values[i].integer() : std::nullopt;
}
bool CallResult::boolean(std::size_t i) const { return i < values.size() && values[i].boolean(); }

namespace detail {

namespace {

// Reads the handler's text on top of the stack into `out` and logs it.
void finishCallError(lua_State* L, CallResult& out) {
  std::size_t n = 0;
  const char* s = lua_tolstring(L, -1, &n);
  std::string full = s ? std::string(s, n) : std::string("unknown script error");
  out.ok = false;
  auto mark = full.find(kTracebackMark);
  out.error = mark == std::string::npos ? full : full.substr(0, mark);
  out.traceback = std::move(full);
  ScriptErrors::report(out.traceback);
}

}  // namespace

lua_State* beginCall(const Ref* ref, int nargs, CallResult& out) {
  if (!ref) {
    fail(out, "attempt to call an empty function handle");
    return nullptr;
  }
  lua_State* L = ref->state();
  if (!L) {
    fail(out, "attempt to call a function of a script runtime that is gone");
    return nullptr;
  }
  // Two slots beyond the arguments hold the handler and the function.
  if (!lua_checkstack(L, nargs + 2)) {
    fail(out, "script stack overflow");
    return nullptr;
  }
  lua_pushcfunction(L, messageHandler);
  ref->push(L);
  return L;
}

// Repeats the tests of invoke() to find which one failed; with a live state only the stack check
// remains.
bool cannotInvoke(const Ref* ref) {
  CallResult out;
  if (!ref)
    fail(out, "attempt to call an empty function handle");
  else if (!ref->state())
    fail(out, "attempt to call a function of a script runtime that is gone");
  else
    fail(out, "script stack overflow");
  return false;
}

bool invokeFailed(lua_State* L) {
  const int top = lua_gettop(L);
  CallResult out;
  finishCallError(L, out);
  // A failed lua_pcall leaves the handler and one error value, so two slots go.
  lua_settop(L, top - 2);
  return false;
}

// With base 5, lua_pcall replaces the function and arguments with results from slot 6 up. They are
// read before lua_settop cuts the stack to 4, which drops the handler too.
void finishCall(lua_State* L, int base, int nargs, bool keepResults, CallResult& out) {
  const int status = lua_pcall(L, nargs, keepResults ? LUA_MULTRET : 0, base);
  if (status == LUA_OK) {
    out.ok = true;
    const int top = lua_gettop(L);
    if (top > base) {
      out.values.reserve(static_cast<std::size_t>(top - base));
      for (int i = base + 1; i <= top; ++i) out.values.push_back(Value::fromStack(L, i));
    }
  } else {
    finishCallError(L, out);
  }
  lua_settop(L, base - 1);
}

}  // namespace detail

CallResult FunctionRef::callValues(const std::vector<Value>& args) const {
  CallResult out;
  lua_State* L = detail::beginCall(ref_.get(), static_cast<int>(args.size()), out);
  if (!L) return out;
  // The function is on top here, so the handler sits one below; take this before pushing
  // arguments.
  const int base = lua_gettop(L) - 1;
  for (const Value& v : args) v.push(L);
  detail::finishCall(L, base, static_cast<int>(args.size()), true, out);
  return out;
}

void FunctionRef::push(lua_State* L) const {
  if (*this)
    ref_->push(L);
  else
    lua_pushnil(L);
}

bool FunctionRef::sameAs(const FunctionRef& other) const {
  if (!*this || !other) return false;
  lua_State* L = ref_->state();
  ref_->push(L);
  other.ref_->push(L);
  // Compares the functions themselves, so separate references to one function are equal. Empty or
  // outlived handles equal nothing, not even themselves.
  const bool same = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return same;
}

FunctionRef FunctionRef::fromStack(lua_State* L, int idx) {
  if (lua_isnoneornil(L, idx)) return {};
  luaL_checktype(L, idx, LUA_TFUNCTION);
  return FunctionRef(detail::Ref::make(L, idx));
}

}  // namespace script
