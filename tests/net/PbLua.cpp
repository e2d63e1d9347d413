/*
 * Wraps a Lua state for the tests: it registers the pb module, defines comparison helpers in Lua,
 * and runs chunks whose outcome comes back as a C++ string. Errors in chunks become return values,
 * while setup problems and missing fixtures throw. A descriptor set has to be loaded before chunks
 * can name its message types.
 */
#include "tests/net/PbLua.h"

#include <fstream>
#include <lua.hpp>
#include <sstream>
#include <stdexcept>

#include "net/PbModule.h"

namespace pbtest {

namespace {
// The second loop in same finds keys that exist only in b, which the first can't see. The depth
// limit in show ends the output of cyclic tables, and sorted keys keep messages stable.
const char* kPrelude = R"(
function same(a, b)
  if type(a) ~= type(b) then return false end
  if type(a) ~= "table" then
    if math.type(a) ~= math.type(b) and not (type(a) == "number" and a == b) then return false end
    return a == b
  end
  for k, v in pairs(a) do if not same(v, b[k]) then return false end end
  for k in pairs(b) do if a[k] == nil then return false end end
  return true
end
function show(v, depth)
  depth = depth or 0
  if type(v) == "string" then return string.format("%q", v) end
  if type(v) ~= "table" then return tostring(v) end
  if depth > 8 then return "{...}" end
  local keys = {}
  for k in pairs(v) do keys[#keys + 1] = k end
  table.sort(keys, function(x, y) return tostring(x) < tostring(y) end)
  local parts = {}
  for _, k in ipairs(keys) do parts[#parts + 1] = tostring(k) .. "=" .. show(v[k], depth + 1) end
  return "{" .. table.concat(parts, ", ") .. "}"
end
function check(got, want, what)
  if not same(got, want) then
    error((what or "value") .. ": got " .. show(got) .. ", want " .. show(want), 2)
  end
end
)";
}  // namespace

PbLua::PbLua() : L_(luaL_newstate()) {
  luaL_openlibs(L_);
  // As the host registers it: opened on first require.
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "preload");
  lua_pushcfunction(L_, luaopen_pb);
  lua_setfield(L_, -2, "pb");
  lua_pop(L_, 2);
  // The chunks use pb as a global, so the result of require is stored in one.
  std::string err = run(std::string("pb = require 'pb'\n") + kPrelude);
  if (!err.empty()) throw std::runtime_error(err);
}

PbLua::~PbLua() { lua_close(L_); }

std::string PbLua::run(const std::string& chunk) {
  int top = lua_gettop(L_);
  std::string out;
  if (luaL_loadbuffer(L_, chunk.data(), chunk.size(), "=test") != LUA_OK ||
      lua_pcall(L_, 0, 0, 0) != LUA_OK) {
    // An error value such as a table has no string form here and gives null.
    out = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "(non-string error)";
  }
  lua_settop(L_, top);
  return out;
}

std::string PbLua::value(const std::string& chunk) {
  int top = lua_gettop(L_);
  std::string out;
  if (luaL_loadbuffer(L_, chunk.data(), chunk.size(), "=test") != LUA_OK ||
      lua_pcall(L_, 0, 1, 0) != LUA_OK) {
    out = std::string("<error: ") + (lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "?") + ">";
  } else {
    size_t n = 0;
    const char* s = lua_tolstring(L_, -1, &n);
    // Copied with its length to keep embedded zeros, and before settop, after which Lua may free
    // the string.
    out = s ? std::string(s, n) : "<not a string>";
  }
  lua_settop(L_, top);
  return out;
}

void PbLua::setString(const char* name, const std::string& bytes) {
  lua_pushlstring(L_, bytes.data(), bytes.size());
  lua_setglobal(L_, name);
}

bool PbLua::loadSet(const std::string& name) {
  setString("SET", fixture(name));
  // The assert turns a false or nil result from pb.load into an error, so run's string is no
  // longer empty.
  return run("assert(pb.load(SET))").empty();
}

std::string PbLua::fixture(const std::string& name) {
  // Binary mode prevents newline translation, which would corrupt the bytes on Windows.
  std::ifstream in(std::string(LH_PB_FIXTURES) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace pbtest
