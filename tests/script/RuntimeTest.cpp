/*
 * Covers the script runtime as the host sees it: running chunks, reading globals, following dotted
 * paths, calling by name, loading modules and files, printing and collecting garbage. Script
 * failures come back as a result with an error text, and missing values as empty ones, so callers
 * test the outcome instead of catching exceptions. Module and file loading share the host's loader
 * callbacks, which are asked in the order they were added until one returns source or throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/Registry.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"

namespace {

// Module opener in the lua_CFunction form. The new table sits at -2 once 42 is pushed, setfield
// pops the number again, and returning 1 makes the table the module's value.
int openAnswer(lua_State* L) {
  lua_newtable(L);
  lua_pushinteger(L, 42);
  lua_setfield(L, -2, "answer");
  return 1;
}

TEST(Runtime, DoStringReturnsValuesOrTheRuntimeError) {
  lhtest::LogCapture log;
  script::Runtime rt;
  auto ok = rt.doString("return 1 + 1, 'two'");
  ASSERT_TRUE(ok.ok);
  EXPECT_EQ(ok.integer(0), 2);
  EXPECT_EQ(ok.text(1), "two");

  auto syntax = rt.doString("x = = 1", "chunk");
  EXPECT_FALSE(syntax.ok);
  // Lua wraps a chunk name that has no "@" or "=" prefix as [string "chunk"], followed by the line
  // number.
  EXPECT_NE(syntax.error.find("[string \"chunk\"]:1:"), std::string::npos) << syntax.error;

  auto runtime = rt.doString("local t = nil; return t.x", "chunk");
  EXPECT_FALSE(runtime.ok);
  EXPECT_NE(runtime.error.find("attempt to index a nil value"), std::string::npos);
  // The message and the traceback are kept apart, so the error text can be shown without the call
  // stack.
  EXPECT_EQ(runtime.error.find("stack traceback"), std::string::npos);
  EXPECT_NE(runtime.traceback.find("stack traceback"), std::string::npos);
  EXPECT_TRUE(log.contains("attempt to index a nil value"));
}

TEST(Runtime, GlobalReadersTreatMissingAsEmpty) {
  script::Runtime rt;
  ASSERT_TRUE(rt.doString(R"(
    name = "hero"; level = 7; flag = true; off = false
    cfg = { url = "http://x", debug = true, port = 80 }
    function f() return 1 end
  )")
                  .ok);
  EXPECT_EQ(rt.globalText("name"), "hero");
  // Numbers convert to text the way Lua does it, but a table has no text form here and reads as
  // missing.
  EXPECT_EQ(rt.globalText("level"), "7");
  EXPECT_EQ(rt.globalText("missing"), std::nullopt);
  EXPECT_EQ(rt.globalText("cfg"), std::nullopt);
  EXPECT_TRUE(rt.globalBool("flag"));
  EXPECT_FALSE(rt.globalBool("off"));
  EXPECT_FALSE(rt.globalBool("missing"));
  EXPECT_TRUE(rt.globalFunction("f"));
  // A global of the wrong type gives an empty handle, just as an absent one does.
  EXPECT_FALSE(rt.globalFunction("name"));
  EXPECT_FALSE(rt.globalFunction("missing"));
  EXPECT_TRUE(rt.globalTable("name").empty());

  script::TableRef cfg = rt.globalTable("cfg");
  ASSERT_FALSE(cfg.empty());
  EXPECT_EQ(cfg.text("url"), "http://x");
  EXPECT_EQ(cfg.text("port"), "80");
  EXPECT_EQ(cfg.text("nope"), std::nullopt);
  EXPECT_TRUE(cfg.boolean("debug"));
  EXPECT_FALSE(cfg.boolean("nope"));
}

TEST(Runtime, LookupPathFollowsTablesAndStopsAtAnyMissingStep) {
  script::Runtime rt;
  ASSERT_TRUE(rt.doString(R"(
    A = { B = { C = function(x) return "got " .. x end }, leaf = 5 }
    top = function() return "top" end
  )")
                  .ok);
  struct Case {
    const char* path;
    bool found;
  };
  // The false cases differ in where they stop: A.B.D ends in nil, A.X.C breaks off at a missing
  // table, A.leaf.x tries to index a number, A..C has an empty step, and A.B exists but is a
  // table, not a function.
  for (const Case& c : std::vector<Case>{{"A.B.C", true},
                                         {"top", true},
                                         {"A.B.D", false},
                                         {"A.X.C", false},
                                         {"A.leaf", false},
                                         {"A.leaf.x", false},
                                         {"A.B", false},
                                         {"A..C", false},
                                         {"", false},
                                         {"Nope.C", false}}) {
    EXPECT_EQ(static_cast<bool>(rt.lookupPath(c.path)), c.found) << c.path;
  }
  // Ordinary indexing: what a table inherits through its metatable is found, and an
  // __index that raises makes the path missing rather than raising into the host.
  ASSERT_TRUE(rt.doString(R"(
    Screen = { onLogin = function() return "inherited" end }
    Game = { screen = setmetatable({}, {__index = Screen}),
             trap = setmetatable({}, {__index = function() error("boom") end}) }
  )")
                  .ok);
  auto inherited = rt.lookupAs<std::string()>("Game.screen.onLogin");
  ASSERT_TRUE(inherited);
  EXPECT_EQ(inherited(), "inherited");
  EXPECT_FALSE(rt.lookupPath("Game.trap.x"));
  // The step before x is a function, which cannot be indexed, so the path counts as missing.
  EXPECT_FALSE(rt.lookupPath("Game.screen.onLogin.x"));

  auto fn = rt.lookupAs<std::string(std::string)>("A.B.C");
  ASSERT_TRUE(fn);
  EXPECT_EQ(fn("it"), "got it");
  // The typed lookup comes back empty for a missing path, so a caller has to test it before the
  // call.
  EXPECT_FALSE(rt.lookupAs<void()>("A.B.D"));
}

TEST(Runtime, CallGlobalByNameFailsWithTheRuntimeErrorWhenMissing) {
  lhtest::LogCapture log;
  script::Runtime rt;
  // The callback leaves its arguments in the global seen, which lets the host check them
  // afterwards: "a.txt" and true become "a.txttrue".
  ASSERT_TRUE(rt.doString("function onLoaded(path, ok) seen = path .. tostring(ok) end").ok);
  EXPECT_TRUE(rt.callGlobal("onLoaded", std::string("a.txt"), true).ok);
  EXPECT_EQ(rt.globalText("seen"), "a.txttrue");

  auto missing = rt.callGlobal("noSuchCallback", 1);
  EXPECT_FALSE(missing.ok);
  // The absent global is called as nil, so the text is Lua's own and the failure is logged like
  // any other script error.
  EXPECT_NE(missing.error.find("attempt to call a nil value"), std::string::npos) << missing.error;
  EXPECT_TRUE(log.contains("attempt to call a nil value"));

  auto dynamic = rt.callGlobalValues("onLoaded", {script::Value("b"), script::Value(false)});
  EXPECT_TRUE(dynamic.ok);
  EXPECT_EQ(rt.globalText("seen"), "bfalse");
}

TEST(Runtime, RequireGoesThroughBuiltinsThenLoadersInOrder) {
  script::Runtime rt;
  rt.registerBuiltin("pb", openAnswer);
  std::vector<std::string> asked;
  rt.addLoader([&](std::string& name) -> std::optional<std::string> {
    asked.push_back(name);
    if (name == "game.main") {
      // The name is passed by reference, and what the loader writes into it becomes the chunk's
      // source name. The module still receives the name given to require as its argument.
      name = "lua/game/main.lua";  // the loader reports the path it used
      return std::string(
          "local n = ... ; return { name = n, where = debug.getinfo(1, 'S').source }");
    }
    // Throwing ends the search with this message, while nullopt passes the request on to the next
    // loader.
    if (name == "broken") throw script::LoadError("signature check failed for broken");
    if (name == "badsyntax") return std::string("return {");
    return std::nullopt;
  });
  rt.addLoader([&](std::string& name) -> std::optional<std::string> {
    if (name == "second") return std::string("return 'from second'");
    return std::nullopt;
  });

  // The second require of game.main must return the same table, so m == again proves that the
  // module's code did not run twice.
  auto r = rt.doString(R"(
    local pb = require "pb"
    local m = require "game.main"
    local again = require "game.main"
    return pb.answer, m.name, m.where, m == again, require "second"
  )");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.integer(0), 42);
  EXPECT_EQ(r.text(1), "game.main");
  EXPECT_EQ(r.text(2), "@lua/game/main.lua");  // "@": messages name the file as it is
  EXPECT_TRUE(r.boolean(3));
  EXPECT_EQ(r.text(4), "from second");
  // pb is a built-in: the loader is never asked for it, and a loaded module only once.
  EXPECT_EQ(asked, (std::vector<std::string>{"game.main", "second"}));

  auto failing = rt.doString("return require 'broken'");
  EXPECT_FALSE(failing.ok);
  EXPECT_NE(failing.error.find("signature check failed for broken"), std::string::npos);

  auto syntax = rt.doString("return require 'badsyntax'");
  EXPECT_FALSE(syntax.ok);
  EXPECT_NE(syntax.error.find("error loading module 'badsyntax'"), std::string::npos)
      << syntax.error;

  auto none = rt.doString("return require 'nowhere'");
  EXPECT_FALSE(none.ok);
  EXPECT_NE(none.error.find("module 'nowhere' not found"), std::string::npos) << none.error;
}

// dofile and loadfile read only through the host's loaders, so they see the same checks
// as require; native libraries cannot be loaded at all.
TEST(Runtime, FilesLoadOnlyThroughTheLoaders) {
  script::Runtime rt;
  std::vector<std::string> asked;
  rt.addLoader([&](std::string& name) -> std::optional<std::string> {
    asked.push_back(name);
    // The script asks for game/util.lu, but the loader sees a module name: slashes become dots and
    // the extension is gone. One loader can thus serve both require and file loading.
    if (name == "game.util") {
      name = "/app/game/util.lu";
      return std::string("return 'util ran', ...");
    }
    if (name == "game.forged") throw script::LoadError("signature check failed");
    return std::nullopt;
  });
  auto ran = rt.doString(R"(
    local f = assert(loadfile("game/util.lu"))
    return dofile("game/util.lu"), select(2, f("arg")), debug.getinfo(f, "S").source
  )");
  ASSERT_TRUE(ran.ok) << ran.error;
  EXPECT_EQ(ran.text(0), "util ran");
  EXPECT_EQ(ran.text(1), "arg");
  EXPECT_EQ(ran.text(2), "@/app/game/util.lu");

  auto forged = rt.doString("return dofile('game/forged.lu')");
  EXPECT_FALSE(forged.ok);
  EXPECT_NE(forged.error.find("signature check failed"), std::string::npos) << forged.error;
  // loadfile keeps Lua's convention of returning nil plus a message, so the chunk itself succeeds,
  // whereas dofile raises the same failure.
  auto forgedLoad = rt.doString("return loadfile('game/forged.lu')");
  ASSERT_TRUE(forgedLoad.ok);
  EXPECT_TRUE(forgedLoad.values.at(0).isNil());
  EXPECT_NE(forgedLoad.text(1).value_or("").find("signature check failed"), std::string::npos);

  // Forgets the earlier requests, so that the check after the loop covers these paths alone.
  asked.clear();
  for (const char* path : {"/etc/passwd", "../up.lu", "a/../b.lu", "a\\b.lu", "x.lua.lu", ""}) {
    // Long brackets keep the backslash in a\b.lu as it is; in a quoted Lua string it would start
    // an escape.
    auto r = rt.doString(std::string("return dofile([[") + path + "]])");
    EXPECT_FALSE(r.ok) << path;
    EXPECT_NE(r.error.find("cannot open"), std::string::npos) << path << ": " << r.error;
  }
  EXPECT_TRUE(asked.empty());  // such names never reach a loader
  // This path is well formed and does reach the loader, which declines it, so the error names the
  // file as the script wrote it.
  auto missing = rt.doString("return dofile('game/none.lu')");
  EXPECT_NE(missing.error.find("cannot open game/none.lu"), std::string::npos);

  auto loadlib = rt.doString("return package.loadlib");
  ASSERT_TRUE(loadlib.ok);
  EXPECT_TRUE(loadlib.values.at(0).isNil());
}

TEST(Runtime, PrintGoesToTheSinkOneLinePerCall) {
  lhtest::LogCapture log;
  script::Runtime rt;
  ASSERT_TRUE(rt.doString("print('to log', 1)").ok);
  // Until a sink is set, print writes to the log, with its arguments joined by tabs.
  EXPECT_TRUE(log.has("to log\t1"));

  std::vector<std::string> lines;
  rt.setPrintSink([&](std::string_view s) { lines.emplace_back(s); });
  ASSERT_TRUE(rt.doString("print('a', 2, nil, true, 1.5) print() print(setmetatable({}, "
                          "{__tostring = function() return 'obj' end}))")
                  .ok);
  // A print without arguments still delivers one empty line, and __tostring is honoured as in
  // standard Lua.
  EXPECT_EQ(lines, (std::vector<std::string>{"a\t2\tnil\ttrue\t1.5", "", "obj"}));
}

TEST(Runtime, FullGcCollectsUnreachableValues) {
  script::Runtime rt;
  // The weak table is the only holder of the inner table, so a single full collection must clear
  // the entry.
  ASSERT_TRUE(rt.doString("weak = setmetatable({}, {__mode = 'v'}); weak[1] = {}").ok);
  rt.fullGc();
  EXPECT_TRUE(rt.doString("return weak[1] == nil").boolean(0));
}

}  // namespace
