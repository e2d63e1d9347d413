/*
 * Checks the calls that engine objects make into the scripts: behaviour tree nodes that ask a
 * script function for their state, and a trigger handler that calls functions named in its fields.
 * Tests define script functions with `run`, build game objects, step frames, and read the outcome
 * from the tree, the log, the tick counters or the scripts. The script environment and the
 * counters are shared by the whole process, so set-up renews them each time.
 */
#include <gtest/gtest.h>

#include <string>

#include "bind/EngineTypes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/physics/Collider2D.h"
#include "host/LuaEnvSingleton.h"
#include "map/AIInterface.h"
#include "map/AIUtils.h"
#include "map/CommonNodes.h"
#include "map/MapBindings.h"
#include "map/MapComponents.h"
#include "map/TriggerHandler.h"
#include "script/Runtime.h"
#include "tests/support/LogCapture.h"

using engine::TaskStatus;

namespace {

// Units whose trees ask the scripts, and trigger zones that call them.
class BehaviourHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    Map::registerComponents();
    // The next use of the runtime starts a fresh environment, so the types have to be published
    // after this call; published earlier, they would be lost with the old one.
    LuaEnvSingleton::destroyEnv();
    publishEngineTypes(rt());
    publishMap(rt());
    // The counters are static and outlive both resets, so ticks of an earlier test would otherwise
    // add to this one's.
    AI::CommonAction::CommonActionCount = 0;
    AI::CommonCondition::CommonConditionCount = 0;
  }
  void TearDown() override {
    engine::Engine::reset();
    LuaEnvSingleton::destroyEnv();
  }
  static script::Runtime& rt() { return LuaEnvSingleton::Instance(); }
  // A failed assertion leaves only this helper, and the calling test carries on.
  static void run(const std::string& code) {
    auto r = rt().doString(code, "=test");
    ASSERT_TRUE(r.ok) << r.error;
  }
  static std::string eval(const std::string& code) {
    auto r = rt().doString(code, "=test");
    EXPECT_TRUE(r.ok) << r.error;
    // Numbers are read as text too, so a script result of 0 compares as "0".
    return r.text().value_or("<nil>");
  }
  static void frame() { engine::Engine::instance().step(0.1); }

  // A unit with idx 7 aiming at 9, whose tree is one node of that task.
  static std::shared_ptr<engine::BehaviorTree> unit(const char* task, bool withInterface = true) {
    auto go = engine::GameObject::create("Unit");
    if (withInterface) {
      auto ai = go->addComponent<AI::AIInterface>();
      ai->idx = 7;
      ai->target_idx = 9;
    }
    auto tree = go->addComponent<engine::BehaviorTree>();
    std::string error;
    // Both names are given for either task; the action passes on Attack and the condition InSight.
    EXPECT_TRUE(tree->setDescription(
        {{"task", task}, {"fields", {{"ActionName", "Attack"}, {"ConditionName", "InSight"}}}},
        &error))
        << error;
    tree->enableBehavior();
    return tree;
  }
};

TEST_F(BehaviourHelpersTest, ScriptResultsBecomeTaskStates) {
  struct Case {
    const char* result;
    TaskStatus expected;
  };
  // The whole numbers 0 to 3 map to the four states and others fail. Fractions round to the
  // nearest even number at the half: 2.5 gives 2, Success, while 3.5 gives 4, Failure. The text
  // '2' is converted. Returning nothing is Failure, but returning nil counts as 0, Inactive.
  const Case cases[] = {
      {"0", TaskStatus::Inactive},  {"1", TaskStatus::Failure},   {"2", TaskStatus::Success},
      {"3", TaskStatus::Running},   {"2.5", TaskStatus::Success}, {"3.5", TaskStatus::Failure},
      {"1.5", TaskStatus::Success}, {"7", TaskStatus::Failure},   {"-1", TaskStatus::Failure},
      {"'2'", TaskStatus::Success}, {"", TaskStatus::Failure},    {"nil", TaskStatus::Inactive},
  };
  for (const Case& c : cases) {
    // An empty result text leaves a bare return, which is the case of a function giving no value.
    run(std::string("function AI_CommonAction_CsharpCall(name, idx, target) return ") + c.result +
        " end");
    auto tree = unit("AI.CommonAction");
    frame();
    EXPECT_EQ(tree->executionStatus(), c.expected) << c.result;
    // The unit is removed before the next case redefines the function, or its tree could tick
    // again and call the new one.
    engine::destroy(tree->gameObject()->shared());
    frame();
  }
  EXPECT_EQ(AI::AIUtils::getTaskStatusById(3), TaskStatus::Running);
  EXPECT_EQ(AI::AIUtils::getTaskStatusById(4), TaskStatus::Failure);
}

TEST_F(BehaviourHelpersTest, NodesPassTheirNameAndTheUnitAndCountTheirTicks) {
  run(R"(
    calls = {}
    function AI_CommonAction_CsharpCall(name, idx, target)
      calls[#calls + 1] = 'A:' .. name .. ':' .. idx .. ':' .. target
      return 3
    end
    function AI_CommonCondition_CsharpCall(name, idx, target)
      calls[#calls + 1] = 'C:' .. name .. ':' .. idx .. ':' .. target
      return 3
    end
  )");
  auto action = unit("AI.CommonAction");
  auto condition = unit("AI.CommonCondition");
  // A result of 3 keeps a node running, so the second frame ticks it again. In each frame the
  // action, created first, comes before the condition.
  frame();
  frame();
  EXPECT_EQ(eval("return table.concat(calls, ' ')"),
            "A:Attack:7:9 C:InSight:7:9 A:Attack:7:9 C:InSight:7:9");
  EXPECT_EQ(AI::CommonAction::CommonActionCount, 2);
  EXPECT_EQ(AI::CommonCondition::CommonConditionCount, 2);
  EXPECT_EQ(action->executionStatus(), TaskStatus::Running);
  // Scripts read and reset the counters, and map numbers themselves.
  EXPECT_EQ(
      eval("local n = AI.CommonAction.CommonActionCount AI.CommonAction.CommonActionCount = 0 "
           "return n .. AI.CommonAction.CommonActionCount"),
      "20");
  // The comparison runs inside the script, so it also shows that a returned state equals the one
  // named in AI.TaskStatus.
  EXPECT_EQ(eval("return tostring(AI.AIUtils.getTaskStatusById(7) == AI.TaskStatus.Failure and "
                 "AI.AIUtils.getTaskStatusById(3) == AI.TaskStatus.Running)"),
            "true");
}

TEST_F(BehaviourHelpersTest, FailuresStayInTheTree) {
  // No AIInterface: Failure without asking the scripts.
  run("asked = 0 function AI_CommonAction_CsharpCall() asked = asked + 1 return 2 end");
  auto lone = unit("AI.CommonAction", false);
  frame();
  EXPECT_EQ(lone->executionStatus(), TaskStatus::Failure);
  EXPECT_EQ(eval("return asked"), "0");
  // The counter stays at 0 as well, so a node without the interface gives up before it counts the
  // tick.
  EXPECT_EQ(AI::CommonAction::CommonActionCount, 0);
  engine::destroy(lone->gameObject()->shared());
  frame();

  struct Case {
    const char* script;
    const char* logged;
  };
  // Three kinds of failure: no such function, a result that is not a number, and an error raised
  // by the script.
  const Case cases[] = {
      {"AI_CommonAction_CsharpCall = nil", "attempt to call a nil value"},
      {"function AI_CommonAction_CsharpCall() return 'soon' end", "not in a correct format"},
      {"function AI_CommonAction_CsharpCall() error('boom') end", "boom"},
  };
  for (const Case& c : cases) {
    run(c.script);
    // The capture opens after the script is loaded, so the text it finds comes from ticking the
    // tree.
    lhtest::LogCapture log;
    auto tree = unit("AI.CommonAction");
    frame();
    frame();  // still ticking: nothing is raised into the frame
    EXPECT_TRUE(log.contains(c.logged)) << c.script;
    // A failed call leaves the tree Inactive, unlike the missing interface above, which gives
    // Failure.
    EXPECT_EQ(tree->executionStatus(), TaskStatus::Inactive) << c.script;
    engine::destroy(tree->gameObject()->shared());
    frame();
  }
}

TEST_F(BehaviourHelpersTest, TriggerCallsAreFilteredByTag) {
  run(R"(
    seen = {}
    function Enter(other) seen[#seen + 1] = 'enter:' .. other.name end
    function Leave(other) seen[#seen + 1] = 'exit:' .. other.name end
  )");
  auto zone = engine::GameObject::create("Zone");
  auto area = zone->addComponent<engine::BoxCollider2D>();
  // Centred on the origin, the zone covers -1 to 1 on each axis. Visitors at 0.5 and -0.5 start
  // inside, and moving them to 10 or -10 takes them out.
  area->size = {2, 2};
  area->isTrigger = true;
  auto handler = zone->addComponent<vesk::ExComponent::TriggerHandler>();
  handler->onTriggerEnter2D = "Enter";
  handler->onTriggerExit2D = "Leave";  // stay stays empty: no calls

  auto visitor = [](const char* name, const char* tag, float x) {
    auto go = engine::GameObject::create(name);
    go->setTag(tag);
    go->transform().setPosition({x, 0, 0});
    go->addComponent<engine::BoxCollider2D>();
    return go;
  };
  auto plain = visitor("Plain", "Untagged", 0.5f);
  // No targetTag has been set yet, and only this visitor is reported, so "_" is the tag the
  // handler looks for by default.
  auto marked = visitor("Marked", "_", -0.5f);
  frame();
  // The visitors stay inside during this frame, and the single enter entry shows that it is not
  // reported again.
  frame();
  marked->transform().setPosition({10, 0, 0});
  plain->transform().setPosition({-10, 0, 0});
  frame();
  EXPECT_EQ(eval("return table.concat(seen, ' ')"), "enter:Marked exit:Marked");

  // Another tag, and a name that is not a function.
  run("seen = {}");
  // The handler takes up changed fields without being added again: tag and function name both
  // apply to the next contact.
  handler->targetTag = "Player";
  handler->onTriggerEnter2D = "NoSuchFunction";
  auto player = visitor("Hero", "Player", 0);
  lhtest::LogCapture log;
  frame();
  EXPECT_TRUE(log.contains("NoSuchFunction"));
  player->transform().setPosition({10, 0, 0});
  frame();
  // The failed enter call is only logged, so the later exit still reaches its function.
  EXPECT_EQ(eval("return table.concat(seen, ' ')"), "exit:Hero");
}

}  // namespace
