/*
 * Runs behaviour trees built from JSON and checks the status they reach and the order in which
 * their nodes start, update and end. Scripted leaves play back listed statuses and write each call
 * to a shared journal, which the tests compare with the expected sequence. A tree must be given
 * its description before it is enabled; after that it is ticked by frames or by a direct tick().
 * The journal outlives trees and tests, so it is cleared before each part that is compared.
 */
#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/behaviour/TaskRegistry.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/LogCapture.h"

using engine::BehaviorTree;
using engine::TaskStatus;

namespace {

// One list for all the leaves, so that the order of calls between different nodes can be seen.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Reports the statuses its "script" field lists, one per tick (the last one repeats), and notes
// its starts, updates and ends. "Throw" throws.
class Scripted : public engine::Action {
 public:
  std::deque<std::string> script;
  void onAwake() override { journal().push_back(name() + ".awake"); }
  void onStart() override { journal().push_back(name() + ".start"); }
  void onEnd() override { journal().push_back(name() + ".end"); }
  TaskStatus onUpdate() override {
    // The script must not be empty here, as back() needs an element; readFields puts in "Success"
    // when none is listed. With {"Running", "Success"} the first tick takes and removes "Running",
    // and later ticks keep returning "Success".
    const std::string s = script.size() > 1 ? script.front() : script.back();
    // Removed before the throw below, so a node that throws once moves on to its next entry at the
    // following tick.
    if (script.size() > 1) script.pop_front();
    journal().push_back(name() + "." + s);
    if (s == "Throw") throw std::runtime_error("script error in " + name());
    // Any other word, a misspelt one included, counts as Failure.
    return s == "Success"   ? TaskStatus::Success
           : s == "Running" ? TaskStatus::Running
                            : TaskStatus::Failure;
  }
  bool readFields(const nlohmann::json& f, std::string*) override {
    for (const auto& s : f.value("script", nlohmann::json::array())) script.push_back(s);
    if (script.empty()) script.push_back("Success");
    return true;
  }
};

nlohmann::json leaf(const char* name, std::vector<std::string> script) {
  return {{"task", "Scripted"}, {"name", name}, {"fields", {{"script", script}}}};
}

class BehaviorTreeTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Must come before any tree is described, because leaf() names this task and the registry
    // rejects names it does not know.
    engine::TaskRegistry::instance().add("Scripted", [] { return std::make_unique<Scripted>(); });
    journal().clear();
  }
  std::shared_ptr<BehaviorTree> tree(const nlohmann::json& description) {
    auto t = engine::GameObject::create("Unit")->addComponent<BehaviorTree>();
    std::string error;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and can't be
    // used in a function that returns one.
    EXPECT_TRUE(t->setDescription(description, &error)) << error;
    t->enableBehavior();
    return t;
  }
};

TEST_F(BehaviorTreeTest, CompositesCombineTheirChildren) {
  struct Case {
    const char* composite;
    std::vector<std::string> a, b;
    TaskStatus expected;
    std::vector<std::string> journal;
  };
  // Where a child is missing from the journal, it must not have been started: a Sequence stops at
  // the first Failure, a Selector at the first Success. Parallel starts both; in the last case b's
  // failure ends the tree, so a, still running, is ended after b.
  const std::vector<Case> cases = {
      {"Sequence",
       {"Success"},
       {"Success"},
       TaskStatus::Success,
       {"a.start", "a.Success", "a.end", "b.start", "b.Success", "b.end"}},
      {"Sequence",
       {"Failure"},
       {"Success"},
       TaskStatus::Failure,
       {"a.start", "a.Failure", "a.end"}},
      {"Selector",
       {"Failure"},
       {"Success"},
       TaskStatus::Success,
       {"a.start", "a.Failure", "a.end", "b.start", "b.Success", "b.end"}},
      {"Selector",
       {"Success"},
       {"Failure"},
       TaskStatus::Success,
       {"a.start", "a.Success", "a.end"}},
      {"Selector",
       {"Failure"},
       {"Failure"},
       TaskStatus::Failure,
       {"a.start", "a.Failure", "a.end", "b.start", "b.Failure", "b.end"}},
      {"Parallel",
       {"Success"},
       {"Running"},
       TaskStatus::Running,
       {"a.start", "a.Success", "a.end", "b.start", "b.Running"}},
      {"Parallel",
       {"Running"},
       {"Failure"},
       TaskStatus::Failure,
       {"a.start", "a.Running", "b.start", "b.Failure", "b.end", "a.end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.composite << " " << c.a[0] << "/" << c.b[0]);
    journal().clear();
    auto t = tree({{"task", c.composite}, {"children", {leaf("a", c.a), leaf("b", c.b)}}});
    journal().clear();
    // Ticks directly instead of through a frame, so the journal holds exactly one pass.
    t->tick();
    // Awake entries are dropped because the cases are about start, update and end only, whether
    // onAwake ran while the tree was built or in this tick.
    std::erase_if(journal(), [](const std::string& s) { return s.ends_with(".awake"); });
    EXPECT_EQ(t->executionStatus(), c.expected);
    EXPECT_EQ(journal(), c.journal);
  }
}

TEST_F(BehaviorTreeTest, RunningNodesResumeOnTheNextFrame) {
  auto t = tree({{"task", "Sequence"},
                 {"children",
                  {leaf("a", {"Success"}), leaf("b", {"Running", "Running", "Success"}),
                   leaf("c", {"Success"})}}});
  frame();
  EXPECT_EQ(t->executionStatus(), TaskStatus::Running);
  // All three leaves awake before the first one starts, even c, which this frame does not reach.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.awake", "b.awake", "c.awake", "a.start",
                                                 "a.Success", "a.end", "b.start", "b.Running"}));
  journal().clear();
  frame();  // b again, without a new start and without a
  EXPECT_EQ(journal(), (std::vector<std::string>{"b.Running"}));
  journal().clear();
  frame();
  EXPECT_EQ(journal(),
            (std::vector<std::string>{"b.Success", "b.end", "c.start", "c.Success", "c.end"}));
  EXPECT_EQ(t->executionStatus(), TaskStatus::Success);
  EXPECT_FALSE(t->running()) << "complete: stopped";
  journal().clear();
  frame();
  EXPECT_TRUE(journal().empty());
  // The three frames that did work count; the fourth came after the tree had completed and was not
  // ticked.
  EXPECT_EQ(t->ticks(), 3);

  // Restarting trees tick again from the top; disabling ends the running node.
  t->restartWhenComplete = true;
  // By now b's script is down to its last "Success", so each pass completes within one frame. The
  // two frames below therefore make two full runs, 3 + 2 = 5 ticks, which needs the restart.
  t->enableBehavior();
  frame();
  frame();
  EXPECT_EQ(t->ticks(), 5);
  auto waiter = tree({{"task", "Sequence"}, {"children", {leaf("w", {"Running"})}}});
  frame();
  // The other tree is still restarting and writes to the same journal. Clearing here, with no
  // frame before the check, leaves only what disabling causes.
  journal().clear();
  waiter->setEnabled(false);
  EXPECT_EQ(journal(), (std::vector<std::string>{"w.end"}));
}

TEST_F(BehaviorTreeTest, WaitCountsGameTime) {
  auto t =
      tree({{"task", "Sequence"},
            {"children",
             {{{"task", "Wait"}, {"fields", {{"duration", 0.5}}}}, leaf("after", {"Success"})}}});
  // The first frame only starts the wait, so five frames of 0.1 s have counted 0.4 s of the 0.5,
  // and the sixth completes it.
  for (int i = 0; i < 5; ++i) frame(0.1);
  EXPECT_EQ(t->executionStatus(), TaskStatus::Running) << "0.4 s since the wait started";
  frame(0.1);
  EXPECT_EQ(t->executionStatus(), TaskStatus::Success);
}

TEST_F(BehaviorTreeTest, BadDescriptionsAndThrowingNodes) {
  auto& registry = engine::TaskRegistry::instance();
  std::string error;
  EXPECT_FALSE(registry.build({{"task", "NoSuchTask"}}, &error));
  EXPECT_EQ(error, "unknown task NoSuchTask");
  // Even an empty child list is refused on a task that takes none.
  EXPECT_FALSE(registry.build({{"task", "Wait"}, {"children", nlohmann::json::array()}}, &error));
  EXPECT_EQ(error, "Wait takes no children");
  EXPECT_FALSE(registry.build({{"task", "Wait"}, {"fields", {{"duration", "long"}}}}, &error));
  // A description has to be an object, so an array is refused with an error instead of throwing.
  EXPECT_FALSE(registry.build(nlohmann::json::array(), &error));
  nlohmann::json deep = {{"task", "Wait"}};
  // Each pass wraps the tree so far in one more Inverter, giving 100 levels above the Wait, well
  // past the limit of 64.
  for (int i = 0; i < 100; ++i) deep = {{"task", "Inverter"}, {"children", {deep}}};
  EXPECT_FALSE(registry.build(deep, &error));
  EXPECT_EQ(error, "the tree is deeper than 64");

  auto t = tree({{"task", "Selector"}, {"children", {leaf("bad", {"Throw", "Success"})}}});
  t->behaviorName = "Guard";
  lhtest::LogCapture log;
  // The exception is caught within the frame and logged with the tree's name and its object's
  // name. The tree stays enabled, so the next frame ticks it again and the leaf, now past "Throw",
  // succeeds.
  frame();
  EXPECT_TRUE(log.contains("BehaviorTree Guard on Unit: script error in bad"));
  EXPECT_EQ(t->executionStatus(), TaskStatus::Inactive) << "that tick set no status";
  frame();
  EXPECT_EQ(t->executionStatus(), TaskStatus::Success);
  // A new description replaces the tree only if it builds.
  EXPECT_FALSE(t->setDescription({{"task", "Nope"}}, &error));
  EXPECT_NE(t->root(), nullptr) << "the old tree stays";
}

TEST_F(BehaviorTreeTest, ScenesAuthorTrees) {
  // Makes the BehaviorTree type known to the scene builder, so it has to precede the build.
  engine::registerBehaviourComponents();
  auto objects = engine::SceneBuilder::build(nlohmann::json::parse(R"([
    {"name": "Orc", "components": [{"type": "BehaviorTree", "fields": {
      "behaviorName": "Orc AI", "restartWhenComplete": true,
      "tree": {"task": "Selector", "children": [
        {"task": "Inverter", "children": [{"task": "ReturnStatus", "fields": {"status": "Success"}}]},
        {"task": "Parallel", "children": [{"task": "Wait", "fields": {"duration": 0}},
                                          {"task": "ReturnStatus"}]}]}}}]}
  ])"),
                                             "test scene");
  auto t = objects[0]->getComponent<BehaviorTree>();
  ASSERT_TRUE(t && t->root());
  EXPECT_EQ(t->behaviorName, "Orc AI");
  EXPECT_TRUE(t->restartWhenComplete);
  // The Inverter turns Success into Failure, so the Selector goes on to the Parallel. There a wait
  // of 0 is over at once and a ReturnStatus without fields gives Success, so a single tick
  // completes the tree.
  EXPECT_EQ(t->tick(), TaskStatus::Success);
  // Copies get their own tree.
  auto copy = engine::instantiate(*objects[0]);
  auto other = copy->getComponent<BehaviorTree>();
  ASSERT_TRUE(other && other->root());
  // Nodes carry state such as a wait's start, so a tree shared between copies would let one object
  // disturb the other.
  EXPECT_NE(other->root(), t->root());
}

}  // namespace
