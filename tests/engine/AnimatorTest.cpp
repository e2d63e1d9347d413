/*
 * Steps an Animator through frames of fixed length and checks which state it is in, how far it has
 * played and which clip events it sends. The fixture builds one object from a JSON template and
 * adds an Ears component beside the Animator. Ears writes the events and IK calls it receives to
 * heard(), and the tests compare that list, order included. The list is static and outlives a
 * test, so SetUp empties it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "tests/engine/EngineFixture.h"

using engine::Animator;

namespace {

std::vector<std::string>& heard() {
  static std::vector<std::string> h;
  return h;
}

class Ears : public engine::ComponentOf<Ears>, public engine::AnimatorListener {
 public:
  std::string switchTo;  // plays this state when it hears "Hit"
  void onAnimationEvent(const engine::AnimationEvent& e) override {
    heard().push_back(e.functionName + ":" + e.stringParameter);
    // Calls play() from inside the event callback, so the state changes while the frame's events
    // are still being delivered. An empty switchTo leaves the state alone.
    if (e.functionName == "Hit" && !switchTo.empty())
      gameObject()->getComponent<Animator>()->play(switchTo);
  }
  void onAnimatorIK(int layer) override {
    auto a = gameObject()->getComponent<Animator>();
    a->setLookAtWeight(0.8f);
    a->setLookAtPosition({1, 2, 3});
    heard().push_back("ik" + std::to_string(layer));
  }
};

class AnimatorTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    heard().clear();
    // Has to come before instantiate, because the template asks for the component by its type
    // name.
    engine::registerAnimationComponents();
    knight = engine::instantiate(std::string_view(R"(
      {"name": "Knight", "components": [{"type": "Animator", "fields": {
        "defaultState": "Base Layer.Idle", "states": [
          {"name": "Base Layer.Idle", "length": 2},
          {"name": "Base Layer.Attack", "length": 1, "loop": false, "events": [
            {"time": 0.25, "functionName": "Swing"},
            {"time": 0.5, "functionName": "Hit", "stringParameter": "sword"}]},
          {"name": "Base Layer.Walk", "length": 1, "events": [
            {"time": 0, "functionName": "Step", "stringParameter": "left"},
            {"time": 0.5, "functionName": "Step", "stringParameter": "right"}]}]}}]}
    )"));
    ASSERT_TRUE(knight);
    animator = knight->getComponent<Animator>();
    ears = knight->addComponent<Ears>();
  }
  std::shared_ptr<engine::GameObject> knight;
  std::shared_ptr<Animator> animator;
  std::shared_ptr<Ears> ears;
};

TEST_F(AnimatorTest, StatesAreKnownByFullPathAndShortName) {
  EXPECT_EQ(animator->currentStateFullPathHash(), Animator::stringToHash("Base Layer.Idle"));
  animator->play("Attack", 0, 0.5f);  // the short name finds the full path
  auto info = animator->currentStateInfo();
  EXPECT_EQ(info.fullPathHash, Animator::stringToHash("Base Layer.Attack"));
  EXPECT_EQ(info.shortNameHash, Animator::stringToHash("Attack"));
  EXPECT_FALSE(info.loop);
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
  frame(0.1);
  EXPECT_NEAR(animator->normalizedTime(), 0.6f, 1e-5f) << "length 1: a tenth per 0.1 s";
  animator->play(Animator::stringToHash("Base Layer.Idle"));
  frame(0.1);
  // Idle lasts 2 s, so 0.1 s is 0.1 / 2 = 0.05 of it; play() by hash began again from 0.
  EXPECT_NEAR(animator->normalizedTime(), 0.05f, 1e-5f) << "length 2";
  EXPECT_TRUE(animator->hasState(0, Animator::stringToHash("Base Layer.Walk")));
  EXPECT_FALSE(animator->hasState(0, Animator::stringToHash("Base Layer.Fly")));
}

TEST_F(AnimatorTest, EventsFireWhenThePlayheadPassesTheirClipTime) {
  animator->play("Base Layer.Attack");
  frame(0.2);
  EXPECT_TRUE(heard().empty());
  frame(0.1);  // 0.3: passes the swing at 0.25
  EXPECT_EQ(heard(), (std::vector<std::string>{"Swing:"}));
  // Ten more frames bring the clock to 1.3 s. Had the 1 s clip wrapped, Swing would have come
  // again at 1.25.
  for (int i = 0; i < 10; ++i) frame(0.1);
  EXPECT_EQ(heard(), (std::vector<std::string>{"Swing:", "Hit:sword"})) << "not looping: once";

  // Looping states fire every pass, the event at 0 included; speed scales the clock.
  heard().clear();
  animator->speed = 2;
  animator->play("Walk");
  frame(0.2);  // 0.4
  frame(0.2);  // 0.8
  // The wrap at 1.0 sends the event at time 0 again.
  frame(0.2);  // 1.2
  EXPECT_EQ(heard(), (std::vector<std::string>{"Step:left", "Step:right", "Step:left"}));
  heard().clear();
  // At speed 2 this runs from 1.2 to 3.2 and crosses 1.5, 2.0, 2.5 and 3.0, so one step owes four
  // events, in clip order.
  frame(1.0);  // two whole passes in one frame
  EXPECT_EQ(heard(),
            (std::vector<std::string>{"Step:right", "Step:left", "Step:right", "Step:left"}));
}

TEST_F(AnimatorTest, AListenerThatSwitchesStateEndsTheOldStatesEvents) {
  ears->switchTo = "Base Layer.Idle";
  animator->play("Attack");
  frame(1.0);  // both events lie in this frame; the hit switches to idle
  EXPECT_EQ(heard(), (std::vector<std::string>{"Swing:", "Hit:sword"}));
  EXPECT_EQ(animator->currentStateFullPathHash(), Animator::stringToHash("Base Layer.Idle"));
}

TEST_F(AnimatorTest, TheIkPassRunsWhenAsked) {
  frame();
  EXPECT_TRUE(heard().empty());
  animator->ikPass = true;
  frame();
  // One frame gives one call, for layer 0, and the values Ears sets during it can be read back
  // afterwards.
  EXPECT_EQ(heard(), (std::vector<std::string>{"ik0"}));
  EXPECT_FLOAT_EQ(animator->lookAtWeights()[0], 0.8f);
  EXPECT_EQ(animator->lookAtPosition(), engine::Vector3(1, 2, 3));
}

}  // namespace
