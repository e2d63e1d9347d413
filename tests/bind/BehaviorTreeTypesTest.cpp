/*
 * Drives behaviour trees through the script interface and compares what scripts read back with
 * fixed texts. Script globals live in the fixture's runtime, so a tree built in one eval call is
 * ticked and reset in later ones. Time passes only when a test steps the engine, which makes the
 * tick on which a wait ends predictable. Statuses reach scripts as numbers: 0 is Inactive, 1
 * Failure and 3 Running.
 */
#include <gtest/gtest.h>

#include <string>

#include "bind/EngineTypes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/behaviour/BehaviorTree.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"

namespace {

// Behaviour trees as scripts build, tick, read and reset them.
class BehaviorTreeTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    publishEngineTypes(rt);
  }
  void TearDown() override { engine::Engine::reset(); }
  // A script error fails the test but does not stop it; a script without a result text gives
  // "<nil>".
  std::string eval(const std::string& code) {
    auto r = rt.doString(code, "=test");
    EXPECT_TRUE(r.ok) << r.error;
    return r.text().value_or("<nil>");
  }
  static void frame(double dt = 0.1) { engine::Engine::instance().step(dt); }
  script::Runtime rt;
};

// A wait of 0.25 s, then a fixed failure: Running while it waits, then Failure.
constexpr const char* kTree = R"(
  {task = "Sequence", name = "Patrol", children = {
    {task = "Wait", name = "Rest", fields = {duration = 0.25}},
    {task = "ReturnStatus", fields = {status = "Failure"}}}})";

TEST_F(BehaviorTreeTypesTest, ScriptsBuildTickReadAndResetATree) {
  eval(std::string("tree = ") + kTree + R"(
    unit = Engine.GameObject("Unit")
    bt = unit:AddComponent(Engine.BehaviorTree)
    bt.startWhenEnabled = false)");
  EXPECT_EQ(eval(R"(
    local ok, err = bt:Build(tree)
    local out = {tostring(ok), tostring(err), bt.status, tostring(bt.running)}
    for i = 1, 3 do out[#out + 1] = bt:Tick() end   -- 0 s of game time: the wait runs
    return table.concat(out, " "))"),
            "true nil 0 false 3 3 3");
  // Three frames of 0.1 s pass the 0.25 s wait; two would not. With startWhenEnabled off the
  // frames do not tick the tree, so the count read next is 4: three ticks before and this one.
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(eval("return bt:Tick() .. ' ' .. bt.status .. ' ' .. bt.ticks"), "1 1 4");
  // Reset: back to Inactive; the next tick starts the wait again.
  EXPECT_EQ(eval("bt:Reset() return bt.status .. ' ' .. bt:Tick()"), "0 3");

  // Frames tick a tree that runs; a completed one stops until it is reset.
  EXPECT_EQ(eval("bt:EnableBehavior() return tostring(bt.running)"), "true");
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(eval("return bt.status .. ' ' .. tostring(bt.running)"), "1 false");
  // The tree was enabled when it completed, so Reset sets it running again without another
  // EnableBehavior, and the next frame ticks it.
  EXPECT_EQ(eval("bt:Reset() return bt.status .. ' ' .. tostring(bt.running)"), "0 true");
  frame();
  EXPECT_EQ(eval("return bt.status"), "3");
  EXPECT_EQ(eval("bt:DisableBehavior() return tostring(bt.running)"), "false");
}

TEST_F(BehaviorTreeTypesTest, ATreeBuiltWhileEnabledStartsAndJsonTextBuildsToo) {
  // startWhenEnabled keeps its default here, so Build alone sets the tree running and one frame
  // completes it.
  EXPECT_EQ(eval(R"(
    local bt = Engine.GameObject("Guard"):AddComponent(Engine.BehaviorTree)
    local ok = bt:Build('{"task": "Inverter", "children": [{"task": "ReturnStatus"}]}')
    guard = bt
    return tostring(ok) .. " " .. tostring(bt.running))"),
            "true true");
  frame();
  EXPECT_EQ(eval("return guard.status"), "1");
}

TEST_F(BehaviorTreeTypesTest, BadDescriptionsAreRefusedAndTheOldTreeKept) {
  // `loop` is a table that contains itself, so a conversion that simply followed children would
  // not end.
  eval(std::string("tree = ") + kTree + R"(
    bt = Engine.GameObject("Unit"):AddComponent(Engine.BehaviorTree)
    bt.startWhenEnabled = false
    bt:Build(tree)
    loop = {task = "Sequence"} loop.children = {loop})");
  lhtest::LogCapture log;
  for (const char* bad :
       {"{task = 'Nope'}", "{task = 'Wait', fields = {duration = 'long'}}",
        "{task = 'Wait', fields = {duration = print}}", "loop",
        "{task = 'Sequence', children = {[2] = {task = 'Wait'}}}", "'{not json'", "'[1, 2]'"}) {
    // A refusal comes back as false and a text. A raised script error would fail inside eval
    // instead.
    EXPECT_EQ(eval(std::string("local ok, err = bt:Build(") + bad +
                   ") return tostring(ok) .. ' ' .. type(err)"),
              "false string")
        << bad;
  }
  EXPECT_FALSE(log.lines().empty());
  // The tree built at the start had not been ticked yet, so its first tick starts the wait. Any
  // other result would mean that a refused description had replaced or disturbed it.
  EXPECT_EQ(eval("return bt:Tick()"), "3");  // still the wait
  EXPECT_NE(
      eval("return table.concat(Engine.BehaviorTree.TaskNames():ToTable(), ',')").find("Sequence"),
      std::string::npos);
}

}  // namespace
