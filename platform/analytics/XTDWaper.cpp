/*
 * Turns analytics calls from the scripts into trace records. Every entry point pairs its arguments
 * with their names and passes them to event, which converts each one to JSON and hands the
 * finished object to PlatformTrace::record. Conversion is a mutual recursion: traced maps a single
 * value and gives tables to tableJson, which calls traced for each entry one level deeper. The
 * depth and entry limits bound that walk, and nothing is kept between calls.
 */
#include "platform/analytics/XTDWaper.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/PlatformTrace.h"
#include "script/TableRef.h"

namespace {

constexpr int kMaxDepth = 8;              // nested tables below this are traced as "<table>"
constexpr std::size_t kMaxEntries = 256;  // per table; the rest is left out of the line

nlohmann::json traced(const script::Value& v, int depth);

// A table's entries as a JSON object keyed by text (a sequence 1..n as an array). Raw
// iteration, so no metamethod runs.
nlohmann::json tableJson(const script::TableRef& t, int depth) {
  lua_State* L = t.ref() ? t.ref()->state() : nullptr;
  // The depth limit also ends a table that contains itself: with t.t = t, depths 0 to 7 become
  // eight nested objects and the next level becomes "<table>". The stack check comes before any
  // push, so returning here leaves the Lua stack as it was.
  if (!L || depth >= kMaxDepth || !lua_checkstack(L, 4)) return "<table>";
  nlohmann::json out = nlohmann::json::object();
  bool sequence = true;
  std::size_t n = 0;
  t.push(L);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    // The test runs on the 257th entry, so a table of exactly 256 is complete. Key and value are
    // both popped here, leaving the table for the pop after the loop.
    if (n == kMaxEntries) {
      lua_pop(L, 2);
      break;
    }
    std::string key;
    if (lua_type(L, -2) == LUA_TSTRING) {
      std::size_t len = 0;
      const char* s = lua_tolstring(L, -2, &len);  // a string key: converting is safe
      key.assign(s, len);
      sequence = false;
    } else if (lua_isinteger(L, -2)) {
      // The number is formatted from a copy; lua_tolstring would turn the key on the stack into a
      // string and confuse lua_next.
      const lua_Integer i = lua_tointeger(L, -2);
      key = std::to_string(i);
      sequence = sequence && i >= 1;
    } else {
      // Other keys are named by type alone, so true and false share the field "<boolean>".
      key = std::string("<") + luaL_typename(L, -2) + ">";
      sequence = false;
    }
    out[key] = traced(script::Value::fromStack(L, -1), depth + 1);
    ++n;
    // Only the value goes; lua_next needs the key to find the next entry.
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  // Object keys sort as text ("1", "10", "2"), so looking up 1..n restores numeric order. Keys 1,
  // 2, 4 give size 3, 3 is not found, and the object is returned instead. An empty table stays an
  // object.
  if (sequence && !out.empty()) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 1; i <= out.size(); ++i) {
      auto it = out.find(std::to_string(i));
      if (it == out.end()) return out;
      list.push_back(*it);
    }
    return list;
  }
  return out;
}

nlohmann::json traced(const script::Value& v, int depth) {
  using K = script::Value::Kind;
  switch (v.kind()) {
    case K::Nil:
      return nullptr;
    case K::Bool:
      return v.boolean();
    case K::Integer:
      return *v.integer();
    case K::Number: {
      const double d = *v.number();
      // JSON has no infinity or NaN, so those are written as text.
      return std::isfinite(d) ? nlohmann::json(d) : nlohmann::json(*v.text());
    }
    case K::Text:
      return *v.text();
    case K::Table:
      return tableJson(v.table(), depth);
    case K::Function:
      return "<function>";
    default:
      return "<object>";
  }
}

// The pointers are followed only during this call, while the caller's arguments are still alive.
void event(const char* call,
           std::initializer_list<std::pair<const char*, const script::Value*>> args) {
  nlohmann::json fields = nlohmann::json::object();
  for (const auto& [name, value] : args) fields[name] = traced(*value, 0);
  platform::PlatformTrace::record("analytics", call, std::move(fields));
}

}  // namespace

void XTDWaper::logTD(const Arg& eventName, const Arg& value) {
  event("logTD", {{"eventName", &eventName}, {"value", &value}});
}
void XTDWaper::tdAccountRegister(const Arg& accountid) {
  event("tdAccountRegister", {{"accountid", &accountid}});
}
void XTDWaper::tdAccountLogin(const Arg& accountid) {
  event("tdAccountLogin", {{"accountid", &accountid}});
}
void XTDWaper::tdGASetLevel(const Arg& level) { event("tdGASetLevel", {{"level", &level}}); }
void XTDWaper::tdGASetServer(const Arg& server) { event("tdGASetServer", {{"server", &server}}); }
void XTDWaper::tdGASetMissionBegin(const Arg& missionId) {
  event("tdGASetMissionBegin", {{"missionId", &missionId}});
}
void XTDWaper::tdGASetMissionCompleted(const Arg& missionId) {
  event("tdGASetMissionCompleted", {{"missionId", &missionId}});
}
void XTDWaper::tdGASetMissionFail(const Arg& missionId, const Arg& failStr) {
  event("tdGASetMissionFail", {{"missionId", &missionId}, {"failStr", &failStr}});
}
void XTDWaper::tdGAEvent(const Arg& eventName, const Arg& value) {
  event("tdGAEvent", {{"eventName", &eventName}, {"value", &value}});
}
void XJWaper::logAjEvent(const Arg& eventName) { event("logAjEvent", {{"eventName", &eventName}}); }
void XJWaper::logCustomEvent(const Arg& eventName, const Arg& value) {
  event("logCustomEvent", {{"eventName", &eventName}, {"value", &value}});
}
