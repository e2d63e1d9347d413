/*
 * Registers small C++ types with a script runtime through the `Class` and `Enum` builders, then
 * checks what is derived from that runtime's registry: the list of undocumented members, the
 * Markdown reference and the Lua annotations. Each test has its own `Runtime`, so a registration
 * made in one is not seen by another. The undocumented list is compared whole, order included,
 * while the two long texts are searched for the fragments that matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "script/ApiDoc.h"
#include "script/Class.h"
#include "script/Runtime.h"

namespace {

// Only the signatures count here, since the tests register these members without calling them.
// `next` supplies two integer parameters and an integer result, and the const getter `ratio`
// supplies a property that cannot be written.
struct Random {
  std::int32_t seed = 0;
  std::int32_t next(std::int32_t lo, std::int32_t hi) { return lo + hi; }
  double ratio() const { return 0.5; }
};
// Adds no members, so what is written about it comes from its registration alone: without a base
// in the first test, with `Random` as its base in the last.
struct Special : Random {};
enum class DirectoryType { ReadPath, WritePath };

// A plain substring search: the match may start in the middle of a line, which lets an expected
// text leave out the start of its entry, and it says nothing about where or how often the text
// occurs.
bool has(const std::string& text, const std::string& line) {
  return text.find(line) != std::string::npos;
}

// The reference says something about every member: a member without a description or a
// function with an unnamed parameter is reported; operators describe themselves.
TEST(ApiDoc, UndocumentedMembersAreReported) {
  script::Runtime rt;
  script::Class<Random>(rt, "Core.Util.Random", "Seeded pseudo-random numbers.")
      .constructor<std::int32_t>({"Seeded generator.", {"seed"}})
      .method("Next", &Random::next, {"Integer in [lo, hi).", {"lo", "hi"}})
      .field("seed", &Random::seed, "Current state.")
      .op(script::Op::Eq, [](const Random& a, const Random& b) { return a.seed == b.seed; });
  // The list has to be empty at this point, so that the entries expected further down can come
  // only from the registrations that follow.
  EXPECT_TRUE(script::undocumented(rt.registry()).empty());

  // Registers the same type under the same name again, now without a description. The first
  // description stays in force, as the expected list has no entry for `Core.Util.Random` itself,
  // and the new members join the class.
  script::Class<Random>(rt, "Core.Util.Random")
      .method(
          "Skip", [](Random&, std::int32_t) {}, "Skips draws.")  // unnamed parameter
      .function("Shared", [] { return Random{}; })               // no description
      .property("ratio", &Random::ratio)                         // no description
      .value("Max", 100);                                        // no description
  script::Class<Special>(rt, "Core.Util.Special");               // no description
  script::Enum<DirectoryType>(rt, "DirectoryType").value("ReadPath", DirectoryType::ReadPath);
  // Parameters count from 1 without the object: `Skip` takes a `Random&` and an integer, and the
  // integer is parameter 1. A method is written with a colon, other members with a dot. The enum
  // is reported for itself, but its value `ReadPath` is not.
  EXPECT_EQ(script::undocumented(rt.registry()),
            (std::vector<std::string>{
                "Core.Util.Random:Skip: parameter 1 has no name",
                "Core.Util.Random.Shared: no description",
                "Core.Util.Random.ratio: no description",
                "Core.Util.Random.Max: no description",
                "Core.Util.Special: no description",
                "DirectoryType: no description",
            }));
  // The operator was registered as a bare lambda, so the names `a` and `b` and the text after the
  // dash must all be generated.
  const std::string md = script::markdownReference(rt.registry());
  EXPECT_NE(md.find("`__eq(a: Core.Util.Random, b: Core.Util.Random) -> boolean` — a == b."),
            std::string::npos)
      << md;
}

// A callback's own parameters are named in the reference, never a1, a2 made up.
TEST(ApiDoc, CallbackParametersAreNamed) {
  using Each = std::function<void(Random*, std::int32_t)>;
  script::Runtime rt;
  // A callback's parameter names go in brackets after its own name, and their number is checked
  // against its signature. `Each` takes two, so "callback(random, index)" is complete, "callback"
  // names 0 of 2 and "callback(random)" 1 of 2. `Idle` passes a callback without parameters, so
  // the bare name is enough.
  script::Class<Random>(rt, "Core.Util.Random", "Seeded pseudo-random numbers.")
      .function("Each", [](Each) {}, {"Calls back once per draw.", {"callback(random, index)"}})
      .function("Unnamed", [](Each) {}, {"Calls back.", {"callback"}})
      .function("Short", [](Each) {}, {"Calls back.", {"callback(random)"}})
      .function("Idle", [](std::function<void()>) {}, {"Calls back.", {"callback"}});
  EXPECT_EQ(script::undocumented(rt.registry()),
            (std::vector<std::string>{
                "Core.Util.Random.Unnamed: parameter 1 (callback) is a callback of 2 parameters, "
                "0 named",
                "Core.Util.Random.Short: parameter 1 (callback) is a callback of 2 parameters, "
                "1 named",
            }));
  const std::string md = script::markdownReference(rt.registry());
  // The callback receives a `Random*`, which is shown with a question mark because a pointer may
  // be nil.
  EXPECT_TRUE(has(md,
                  "`Core.Util.Random.Each(callback: fun(random: Core.Util.Random?, index: "
                  "integer))`"))
      << md;
  EXPECT_TRUE(has(script::luaAnnotations(rt.registry()),
                  "---@param callback fun(random: Core.Util.Random?, index: integer)"));
}

// Puts described and undescribed members into one registry and checks both renderings of it: gaps
// in the descriptions do not keep a member out of either text.
TEST(ApiDoc, DescribesASmallClassInBothForms) {
  script::Runtime rt;
  script::Enum<DirectoryType>(rt, "DirectoryType", "Roots of relative file names.")
      .value("ReadPath", DirectoryType::ReadPath)
      .value("WritePath", DirectoryType::WritePath);
  script::Class<Random>(rt, "Core.Util.Random", "Seeded pseudo-random numbers.")
      .constructor<std::int32_t>({"Seeded generator.", {"seed"}})
      .method("Next", &Random::next, {"Integer in [lo, hi).", {"lo", "hi"}})
      .function("Parse", [](const std::string&) { return std::tuple<bool, Random>{}; })
      .function("OnDone", [](std::function<void(std::int32_t, std::string)>) {})
      .function("Root", [](DirectoryType) {})
      .field("seed", &Random::seed, "Current state.")
      .property("ratio", &Random::ratio)
      .value("Max", 100);
  script::Class<Special>(rt, "Core.Util.Special").base<Random>();

  const std::string md = script::markdownReference(rt.registry());
  EXPECT_TRUE(has(md, "## Core.Util.Random\n\nSeeded pseudo-random numbers.")) << md;
  EXPECT_TRUE(has(md, "- `Core.Util.Random(seed: integer)` — Seeded generator."));
  EXPECT_TRUE(has(md, "- `obj:Next(lo: integer, hi: integer) -> integer` — Integer in [lo, hi)."));
  // A tuple result is listed as several results, and a parameter without a name is called after
  // its position.
  EXPECT_TRUE(has(md, "- `Core.Util.Random.Parse(a1: string) -> boolean, Core.Util.Random`"));
  // Numbering starts afresh inside a callback, so the outer `a1` and the inner `a1` are different
  // parameters.
  EXPECT_TRUE(has(md, "OnDone(a1: fun(a1: integer, a2: string))"));
  EXPECT_TRUE(has(md, "Root(a1: DirectoryType)"));
  EXPECT_TRUE(has(md, "- `seed: integer` — Current state."));
  // Marked read-only because only a getter was given, unlike `seed`, which is bound as a data
  // member.
  EXPECT_TRUE(has(md, "- `ratio: number` (read-only)"));
  EXPECT_TRUE(has(md, "- `Core.Util.Random.Max = 100`"));
  EXPECT_TRUE(has(md, "## Core.Util.Special\n\nInherits: `Core.Util.Random`"));
  // The second enumerator has no explicit value, so it is 1.
  EXPECT_TRUE(has(md, "- `DirectoryType.WritePath = 1`"));

  const std::string lua = script::luaAnnotations(rt.registry());
  EXPECT_TRUE(has(lua, "---@meta"));
  // Enclosing tables come outermost first, and `or {}` keeps a table that already exists.
  EXPECT_TRUE(has(lua, "Core = Core or {}\nCore.Util = Core.Util or {}\n")) << lua;
  EXPECT_TRUE(has(lua, "---Seeded pseudo-random numbers.\n---@class Core.Util.Random\n"));
  EXPECT_TRUE(has(lua, "---@field seed integer Current state.\n"));
  EXPECT_TRUE(has(lua, "---@overload fun(seed: integer): Core.Util.Random\n"));
  // The colon form passes the object implicitly, so only `lo` and `hi` get a `@param` line.
  EXPECT_TRUE(has(lua,
                  "---@param lo integer\n---@param hi integer\n---@return integer\n"
                  "function Core.Util.Random:Next(lo, hi) end"));
  // Each element of the tuple gets a `@return` line of its own.
  EXPECT_TRUE(has(lua,
                  "---@return boolean\n---@return Core.Util.Random\n"
                  "function Core.Util.Random.Parse(a1) end"));
  EXPECT_TRUE(has(lua, "---@class Core.Util.Special: Core.Util.Random\n"));
  EXPECT_TRUE(has(lua, "---@enum DirectoryType\nDirectoryType = {\n  ReadPath = 0,\n"));
}

}  // namespace
