/*
 * Publishes engine::BehaviorTree as a script component and lets scripts build a tree from JSON
 * text or from a Lua table. Both forms of Build end in an nlohmann::json value that build() passes
 * to setDescription, so the engine sees one format whichever was given. A table first goes through
 * TableToJson, whose value() and table() call each other down the nesting and leave the Lua stack
 * as they found it. Input that fails to parse or convert never reaches the tree; a refusal is
 * logged and returned as false with its reason.
 */
#include "engine/behaviour/BehaviorTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bind/ComponentClasses.h"
#include "engine/Log.h"
#include "engine/behaviour/TaskRegistry.h"
#include "script/Class.h"
#include "script/TableRef.h"

namespace bind {

namespace {

using engine::BehaviorTree;

// A script table in the form of the scene files' tree descriptions. Tables whose keys are
// 1..n are arrays, an empty one too except as a node's "fields"; the rest are objects with text
// keys. Depth and size are bounded, so a table that holds itself is refused, not followed.
class TableToJson {
 public:
  // One level of the tree takes two levels of tables, the node and its "children" list, so a node
  // k steps below the root sits at depth 2k: the root at 0, its child at 2, a grandchild at 4. The
  // extra 8 leaves room for tables nested inside a deep node.
  static constexpr int kMaxDepth = 2 * engine::TaskRegistry::kMaxDepth + 8;
  static constexpr int kMaxEntries = 16 * engine::TaskRegistry::kMaxNodes;

  // Converts the table at its absolute stack index and pops it whatever the outcome. On nullopt,
  // error holds the reason. Neither error nor entries_ is cleared here, so each conversion takes a
  // new object.
  std::optional<nlohmann::json> convert(const script::TableRef& table) {
    lua_State* L = table.ref()->state();
    table.push(L);
    nlohmann::json out;
    const bool ok = value(L, lua_gettop(L), 0, false, out);
    lua_pop(L, 1);
    if (!ok) return std::nullopt;
    return out;
  }
  std::string error;

 private:
  // Keeps the first reason given; the false result lets a caller refuse in one return statement.
  bool fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }

  // idx must be absolute: the recursion pushes onto the stack, and a negative index would then
  // name another slot.
  bool value(lua_State* L, int idx, int depth, bool objectWhenEmpty, nlohmann::json& out) {
    switch (lua_type(L, idx)) {
      case LUA_TBOOLEAN:
        out = lua_toboolean(L, idx) != 0;
        return true;
      case LUA_TNUMBER:
        // Lua's integer and float subtypes stay apart: 1 becomes a JSON integer, 1.0 a JSON float.
        if (lua_isinteger(L, idx))
          out = static_cast<std::int64_t>(lua_tointeger(L, idx));
        else
          out = lua_tonumber(L, idx);
        return true;
      case LUA_TSTRING: {
        std::size_t n = 0;
        const char* s = lua_tolstring(L, idx, &n);
        out = std::string(s, n);
        return true;
      }
      case LUA_TTABLE:
        return table(L, idx, depth, objectWhenEmpty, out);
      default:
        return fail(std::string("a description holds no ") + luaL_typename(L, idx));
    }
  }

  bool table(lua_State* L, int idx, int depth, bool objectWhenEmpty, nlohmann::json& out) {
    if (depth >= kMaxDepth) return fail("the description nests too deep");
    // Each level leaves a key or a value on the Lua stack while the next one runs, and Lua
    // promises a C function only 20 free slots, so room is asked for at every level.
    if (!lua_checkstack(L, 4)) return fail("the description nests too deep");
    const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, idx));
    // Count the keys: an array has exactly 1..n.
    lua_Integer keys = 0;
    lua_pushnil(L);
    while (lua_next(L, idx) != 0) {
      lua_pop(L, 1);
      ++keys;
      // The count runs over the whole description, and a table reached by two paths counts twice.
      // It is checked before this table's values are converted, so an oversized table is refused
      // early. The value is already popped here, which leaves only the key to remove.
      if (++entries_ > kMaxEntries) {
        lua_pop(L, 1);
        return fail("the description is too large");
      }
    }
    // Lua has one empty table for both forms, so the caller decides: children = {} becomes [],
    // fields = {} becomes {}.
    if (keys == 0) {
      out = objectWhenEmpty ? nlohmann::json::object() : nlohmann::json::array();
      return true;
    }
    // {5, 6} has 2 keys and length 2, so it is a list. If a table with gaps or text keys also
    // matched its length, some index in 1..n would have to be nil, and value() refuses nil.
    if (keys == n) {
      out = nlohmann::json::array();
      for (lua_Integer i = 1; i <= n; ++i) {
        lua_rawgeti(L, idx, i);
        nlohmann::json item;
        const bool ok = value(L, lua_gettop(L), depth + 1, false, item);
        lua_pop(L, 1);
        if (!ok) return false;
        out.push_back(std::move(item));
      }
      return true;
    }
    out = nlohmann::json::object();
    lua_pushnil(L);
    while (lua_next(L, idx) != 0) {
      // Tests the exact type, since lua_tolstring would turn a number key into a string in place
      // and confuse lua_next. {10, 20, name = "x"} has 3 keys but length 2, so it comes here and
      // is refused at a number key.
      if (lua_type(L, -2) != LUA_TSTRING) {
        lua_pop(L, 2);
        return fail("a description's keys are texts, or 1..n in a list");
      }
      std::size_t len = 0;
      const char* k = lua_tolstring(L, -2, &len);
      std::string key(k, len);
      nlohmann::json item;
      const bool ok = value(L, lua_gettop(L), depth + 1, key == "fields", item);
      // Drops the value but keeps the key, which lua_next needs to find the following pair; on
      // failure the key has to go too.
      lua_pop(L, 1);
      if (!ok) {
        lua_pop(L, 1);
        return false;
      }
      out[key] = std::move(item);
    }
    return true;
  }

  int entries_ = 0;
};

// True, or false and why, as the scripts get it; a refusal is also logged.
std::tuple<bool, std::optional<std::string>> build(BehaviorTree& t,
                                                   const nlohmann::json& description) {
  std::string error;
  if (t.setDescription(description, &error)) return {true, std::nullopt};
  engine::Log::warning("BehaviorTree " + t.behaviorName + ": " + error);
  return {false, error};
}

}  // namespace

void publishBehaviorTree(script::Runtime& rt) {
  ComponentClasses::publish<BehaviorTree>(
      rt, "Engine.BehaviorTree",
      "A behaviour tree on an object, ticked once per frame while it runs. Statuses are the "
      "integers of AI.TaskStatus: 0 Inactive, 1 Failure, 2 Success, 3 Running.")
      .field("behaviorName", &BehaviorTree::behaviorName, "Name used in log lines.")
      .field("startWhenEnabled", &BehaviorTree::startWhenEnabled,
             "Runs once enabled, or once built while enabled.")
      .field("restartWhenComplete", &BehaviorTree::restartWhenComplete,
             "Starts over after a Success or Failure instead of stopping.")
      .property(
          "status", [](BehaviorTree& t) { return static_cast<std::int32_t>(t.executionStatus()); },
          "The root's status after the last tick; 0 (Inactive) before the first.")
      .property(
          "running", [](BehaviorTree& t) { return t.running(); }, "Frames tick it.")
      .property(
          "ticks", [](BehaviorTree& t) { return static_cast<std::int64_t>(t.ticks()); },
          "Ticks run so far.")
      .method("Build",
              [](BehaviorTree& t, std::string json) {
                // The false argument turns exceptions off, so malformed text comes back as a
                // discarded value to test for.
                auto j = nlohmann::json::parse(json, nullptr, false);
                if (j.is_discarded()) {
                  engine::Log::warning("BehaviorTree " + t.behaviorName +
                                       ": the description is not JSON");
                  // The type is spelled out because a lambda's return statements must all deduce
                  // the same type, here the one build() returns.
                  return std::tuple<bool, std::optional<std::string>>{
                      false, std::string("the description is not JSON")};
                }
                return build(t, j);
              },
              {"Builds the tree from its description as JSON text, {\"task\": \"Sequence\", "
               "\"children\": [...]}; true, or false and why (the old tree kept).",
               {"description"}})
      .method("Build",
              [](BehaviorTree& t, script::TableRef table) {
                TableToJson conv;
                auto j = conv.convert(table);
                if (!j) {
                  engine::Log::warning("BehaviorTree " + t.behaviorName + ": " + conv.error);
                  return std::tuple<bool, std::optional<std::string>>{false, conv.error};
                }
                return build(t, *j);
              },
              {"The same from a table: {task = \"Wait\", name = \"Rest\", fields = {duration = 1}, "
               "children = {...}}.",
               {"description"}})
      .method(
          "Tick", [](BehaviorTree& t) { return static_cast<std::int32_t>(t.tick()); },
          "Runs one tick now and answers the root's status.")
      .method(
          "Reset", [](BehaviorTree& t) { t.reset(); },
          "Ends the running nodes and goes back to before the first tick; a tree that had "
          "completed runs again.")
      .method(
          "EnableBehavior", [](BehaviorTree& t) { t.enableBehavior(); }, "Lets frames tick it.")
      .method(
          "DisableBehavior", [](BehaviorTree& t) { t.disableBehavior(); },
          "Stops it, ending the running nodes.")
      .function(
          "TaskNames", [] { return engine::TaskRegistry::instance().names(); },
          "The task types a description may name.");
}

}  // namespace bind
