/*
 * Tests the components that reset pooled effects: one part restarts an animator, one replays a
 * particle system, and RecyleInterface passes Reuse and Recyle on to the parts in its list. A
 * timed component that switches its object off is covered too. Effects are built from a JSON
 * template, and one step must run before a reset so that the animator part has recorded its
 * starting state. The last two tests drive the same list from Lua.
 */
#include <gtest/gtest.h>

#include "bind/EngineTypes.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "pool_sound/PoolComponents.h"
#include "pool_sound/PoolSoundBindings.h"
#include "pool_sound/RecyleAnimator.h"
#include "pool_sound/RecyleInterface.h"
#include "pool_sound/RecyleParticle.h"
#include "pool_sound/TimedAutoRecycle.h"
#include "script/Runtime.h"

namespace {

class RecyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    // The JSON template names the pool components by type, so they have to be registered before it
    // is instantiated.
    registerPoolComponents();
  }
  void TearDown() override { engine::Engine::reset(); }
  void step(int frames, double dt = 0.1) {
    for (int i = 0; i < frames; ++i) engine::Engine::instance().step(dt);
  }
};

// A template with an animator, a particle system (and one on a child) and the reset list,
// as an editor would write it.
constexpr const char* kEffect = R"({
  "name": "Effect",
  "components": [
    {"type": "Animator", "fields": {"defaultState": "Base Layer.Spin"}},
    {"type": "ParticleSystem"},
    {"type": "RecyleAnimator"},
    {"type": "RecyleParticle"},
    {"type": "RecyleInterface", "fields": {"recyleObjs": [
      {"$ref": "Effect", "component": "RecyleAnimator"},
      {"$ref": "Effect", "component": "RecyleParticle"}]}}
  ],
  "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem"}]}]
})";

TEST_F(RecyleTest, ReuseRestartsTheStartingStateAndRecyleStillsTheAnimator) {
  auto go = engine::instantiate(std::string_view(kEffect));
  ASSERT_NE(go, nullptr);
  step(1);  // start() records the state
  auto anim = go->getComponent<engine::Animator>();
  auto iface = go->getComponent<RecyleInterface>();
  // The two $ref entries in the template point back at the object itself and fix the order: the
  // animator part at 0, the particle part at 1.
  ASSERT_EQ(iface->recyleObjs.size(), 2u);
  const auto spin = engine::Animator::stringToHash("Base Layer.Spin");
  EXPECT_EQ(go->getComponent<RecyleAnimator>()->initAnimationNameHash, spin);

  // Starts another state halfway through, so that Reuse has to change the state and also rewind
  // the time to 0.
  anim->play(engine::Animator::stringToHash("Base Layer.Die"), 0, 0.5f);
  step(3);
  iface->Recyle();
  // Recyle on the interface reaches the animator part, which disables the animator; Reuse must
  // enable it again before restarting the state.
  EXPECT_FALSE(anim->enabled());
  iface->Reuse();
  EXPECT_TRUE(anim->enabled());
  EXPECT_EQ(anim->currentStateFullPathHash(0), spin);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);

  auto own = go->getComponent<engine::ParticleSystem>();
  auto child = go->transform().getChild(0)->gameObject()->getComponent<engine::ParticleSystem>();
  EXPECT_TRUE(own->isPlaying());
  EXPECT_FALSE(child->isPlaying()) << "reuse plays the object's own system, not its children";
}

TEST_F(RecyleTest, PartsWithoutTheirComponentDoNothing) {
  auto go = engine::GameObject::create("Bare");
  auto ra = go->addComponent<RecyleAnimator>();
  auto rp = go->addComponent<RecyleParticle>();
  step(1);
  // Called on an object with neither an Animator nor a ParticleSystem, so these calls must get by
  // without a target.
  ra->Reuse();
  ra->Recyle();
  rp->Reuse();
  // With no animator to read from, the recorded hash keeps the value 0.
  EXPECT_EQ(ra->initAnimationNameHash, 0);
  EXPECT_TRUE(ra->animator.expired());
  EXPECT_TRUE(rp->particle.expired());
}

TEST_F(RecyleTest, TimedAutoRecycleSwitchesOffAfterEachActivation) {
  auto go = engine::GameObject::create("Timed");
  auto t = go->addComponent<Orl::TimedAutoRecycle>();
  EXPECT_FLOAT_EQ(t->TimeBeforeRecycle, 1.0f);
  // The default wait is 1.0 s, so at 0.9 s the object is still on. Two more steps reach 1.1 s,
  // clear of the limit, since ten additions of 0.1 need not give exactly 1.0.
  step(9);  // 0.9 s
  EXPECT_TRUE(go->activeSelf());
  step(2);
  EXPECT_FALSE(go->activeSelf());
  go->setActive(true);  // the wait starts again from here
  step(9);
  EXPECT_TRUE(go->activeSelf());
  step(2);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(RecyleTest, ScriptsDriveRecyleInterface) {
  script::Runtime rt;
  publishEngineTypes(rt);
  publishPoolSound(rt);
  auto go = engine::instantiate(std::string_view(kEffect));
  // Renamed after instantiation, when the template's references to "Effect" have been resolved;
  // the script finds the object by the new name.
  go->setName("FX");
  step(1);
  auto anim = go->getComponent<engine::Animator>();
  auto r = rt.doString(R"(
    local go = Engine.GameObject.Find("FX")
    local ri = go:GetComponent(RecyleInterface)
    ri:Recyle()
    return ri.count)",
                       "=t");
  ASSERT_TRUE(r.ok) << r.error;
  // The script's numeric result is read back as text, hence "2" and not 2.
  EXPECT_EQ(r.text().value_or(""), "2");
  // Shows that the script's Recyle() acted on the same live object that C++ holds.
  EXPECT_FALSE(anim->enabled());
}

TEST_F(RecyleTest, ScriptsReadAndReplaceTheList) {
  script::Runtime rt;
  publishEngineTypes(rt);
  publishPoolSound(rt);
  auto go = engine::instantiate(std::string_view(kEffect));
  go->setName("FX");
  step(1);
  auto anim = go->getComponent<engine::Animator>();
  auto iface = go->getComponent<RecyleInterface>();
  // Keep the particle part only: Recyle then leaves the animator alone.
  auto r = rt.doString(R"(
    local ri = Engine.GameObject.Find("FX"):GetComponent(RecyleInterface)
    local parts = ri.recyleObjs
    local before = parts.Length
    ri.recyleObjs = { parts[1] }
    ri:Recyle()
    return before .. "," .. ri.recyleObjs.Length .. "," .. ri.count)",
                       "=t");
  ASSERT_TRUE(r.ok) << r.error;
  // Two parts before, then one in the list and a count of one after the assignment. The list read
  // from C++ is indexed from 0 in the script, so parts[1] is the second entry, the particle part.
  EXPECT_EQ(r.text().value_or(""), "2,1,1");
  EXPECT_TRUE(anim->enabled());
  ASSERT_EQ(iface->recyleObjs.size(), 1u);
  // The list holds weak references, so the entry is locked before it is compared; it must be the
  // original component, not a copy.
  EXPECT_EQ(iface->recyleObjs[0].lock(), go->getComponent<RecyleParticle>());

  // Assigning an empty table is valid and clears the list on the C++ side as well.
  r = rt.doString(R"(
    local ri = Engine.GameObject.Find("FX"):GetComponent(RecyleInterface)
    ri.recyleObjs = {}
    return ri.count)",
                  "=t");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.text().value_or(""), "0");
  EXPECT_TRUE(iface->recyleObjs.empty());
}

}  // namespace
