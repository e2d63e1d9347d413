/*
 * Converts a boxed script value to and from C++ types and the Lua stack. The kind selects which
 * member holds the payload: booleans and integers share i_, tables and functions live in ref_, and
 * objects use either push_ or ref_. The readers return empty when the kind does not fit, and a
 * Value read by fromStack can later be put back with push.
 */
#include "script/Value.h"

#include <cmath>
#include <cstdio>

#include "script/FunctionRef.h"

namespace script {

Value::Value(const TableRef& t) {
  // An empty handle leaves the kind at Nil, so it is pushed to scripts as nil.
  if (t.empty()) return;
  kind_ = Kind::Table;
  ref_ = t.ref();
}

Value::Value(const FunctionRef& f) {
  if (f.empty()) return;
  kind_ = Kind::Function;
  ref_ = f.ref();
}

std::optional<std::string> Value::text() const {
  switch (kind_) {
    case Kind::Text:
      return s_;
    case Kind::Integer:
      return std::to_string(i_);
    case Kind::Number: {
      char buf[64];
      std::snprintf(buf, sizeof buf, LUA_NUMBER_FMT, n_);
      std::string out(buf);
      // Whole floats print without a point, so 3.0 comes out as "3" and gains ".0" to stay
      // distinct from the integer 3. Text with an exponent such as 1e+20 is left alone, as are
      // infinities and NaN.
      if (std::isfinite(n_) && out.find_first_of(".eEn") == std::string::npos) out += ".0";
      return out;
    }
    case Kind::Bool:
      return i_ ? "true" : "false";
    default:
      return std::nullopt;
  }
}

std::optional<double> Value::number() const {
  if (kind_ == Kind::Integer) return static_cast<double>(i_);
  if (kind_ == Kind::Number) return n_;
  if (kind_ == Kind::Text) {
    char* end = nullptr;
    double d = std::strtod(s_.c_str(), &end);
    // Something must be parsed and nothing may follow it: "12" gives 12, while "12x" and an empty
    // string give nothing.
    if (end != s_.c_str() && *end == '\0') return d;
  }
  return std::nullopt;
}

std::optional<std::int64_t> Value::integer() const {
  if (kind_ == Kind::Integer) return i_;
  if (auto d = number()) {
    // 3.0 gives 3 and 3.5 nothing. The limit lies just under 2^63, so the cast cannot overflow;
    // infinity fails it, and NaN already fails the comparison with its floor. Text also passes
    // through double, so "9007199254740993" yields 9007199254740992.
    if (std::floor(*d) == *d && std::fabs(*d) < 9.2e18) return static_cast<std::int64_t>(*d);
  }
  return std::nullopt;
}

TableRef Value::table() const { return kind_ == Kind::Table ? TableRef(ref_) : TableRef(); }

FunctionRef Value::function() const {
  return kind_ == Kind::Function ? FunctionRef(ref_) : FunctionRef();
}

void Value::push(lua_State* L) const {
  switch (kind_) {
    case Kind::Nil:
      lua_pushnil(L);
      return;
    case Kind::Bool:
      lua_pushboolean(L, i_ != 0);
      return;
    case Kind::Integer:
      lua_pushinteger(L, static_cast<lua_Integer>(i_));
      return;
    case Kind::Number:
      lua_pushnumber(L, n_);
      return;
    case Kind::Text:
      lua_pushlstring(L, s_.data(), s_.size());
      return;
    case Kind::Object:
      // Host objects made by Value::object carry push_, while objects read from a script carry
      // only ref_ and fall through to be pushed like tables. If the reference's state is gone, nil
      // is pushed.
      if (push_) {
        (*push_)(L);
        return;
      }
      [[fallthrough]];
    case Kind::Table:
    case Kind::Function:
      if (ref_ && ref_->state())
        ref_->push(L);
      else
        lua_pushnil(L);
      return;
  }
}

Value Value::fromStack(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TBOOLEAN:
      return Value(lua_toboolean(L, idx) != 0);
    case LUA_TNUMBER:
      // Keeps Lua's two number subtypes apart: 3 becomes Integer and 3.0 becomes Number. The
      // string "3" never gets here, as lua_type reports the actual type without converting.
      if (lua_isinteger(L, idx)) return Value(static_cast<std::int64_t>(lua_tointeger(L, idx)));
      return Value(static_cast<double>(lua_tonumber(L, idx)));
    case LUA_TSTRING: {
      std::size_t n = 0;
      const char* s = lua_tolstring(L, idx, &n);
      return Value(std::string(s, n));
    }
    case LUA_TNIL:
    case LUA_TNONE:
      return Value();
    default: {
      Value v;
      const int t = lua_type(L, idx);
      // Whatever is neither table nor function, such as userdata or a coroutine, becomes Object.
      // It is held by reference, not copied, so pushing it back yields the same script object.
      v.kind_ = t == LUA_TTABLE ? Kind::Table : t == LUA_TFUNCTION ? Kind::Function : Kind::Object;
      v.ref_ = detail::Ref::make(L, idx);
      return v;
    }
  }
}

}  // namespace script
