/*
 * Checks when component hooks run: at add, on activation and enabling, in each frame phase, and on
 * destruction. Tests of hook order let Recorder write one "Name.hook" string per call into a
 * shared static journal, step the engine with frame(), and compare the journal with the expected
 * sequence. take() empties the journal between steps, so a comparison covers only the calls since
 * the last take. Small local components add what Recorder does not show: destroying from inside
 * update, throwing, and overriding one hook or none.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Transform.h"
#include "tests/support/LogCapture.h"

using enginetest::EngineTest;
using enginetest::Recorder;
using Journal = std::vector<std::string>;

namespace {

// Hands over the entries so far and leaves the shared journal empty, so a second take() with no
// hook calls in between returns an empty list.
Journal take() {
  Journal j = std::move(Recorder::journal());
  Recorder::journal().clear();
  return j;
}

// Only the per-frame hooks, so tests can read the frame order.
Journal withoutFixed(Journal j) {
  // Fixed ticks follow their own rate, so one frame may hold none or several of them. Dropping
  // them keeps the expected lists independent of the frame length.
  std::erase_if(j, [](const std::string& s) { return s.ends_with(".fixedUpdate"); });
  return j;
}

// Overrides no hook, so its hookMask() is 0. It is also the type that the lookup test adds twice
// to one object.
class Plain : public engine::ComponentOf<Plain> {};

}  // namespace

TEST_F(EngineTest, AwakeAndEnableRunAtAddStartBeforeFirstUpdate) {
  // The journal is static and not tied to one test's objects, so start from an empty one.
  take();
  auto go = engine::GameObject::create("A");
  go->addComponent<Recorder>();
  // Both hooks have run inside addComponent, before any frame; start is still owed and comes with
  // the first frame.
  EXPECT_EQ(take(), (Journal{"A.awake", "A.onEnable"}));
  frame();
  EXPECT_EQ(withoutFixed(take()), (Journal{"A.start", "A.update", "A.lateUpdate"}));
  frame();
  EXPECT_EQ(withoutFixed(take()), (Journal{"A.update", "A.lateUpdate"}));
}

TEST_F(EngineTest, InactiveObjectAwakesOnFirstActivationAndStartsOnce) {
  take();
  auto go = engine::GameObject::create("A");
  // Must come before addComponent: on an active object awake would already run during the add.
  go->setActive(false);
  go->addComponent<Recorder>();
  frame();
  EXPECT_TRUE(take().empty()) << "nothing runs on an inactive object";

  go->setActive(true);
  EXPECT_EQ(take(), (Journal{"A.awake", "A.onEnable"}));
  frame();
  // Off and on again with no frame between: onDisable and onEnable run inside setActive, while
  // awake and start do not repeat.
  go->setActive(false);
  go->setActive(true);
  frame();
  EXPECT_EQ(withoutFixed(take()), (Journal{"A.start", "A.update", "A.lateUpdate", "A.onDisable",
                                           "A.onEnable", "A.update", "A.lateUpdate"}));
}

TEST_F(EngineTest, ParentActivationReachesChildrenAndDisabledComponentsSkipUpdate) {
  take();
  auto parent = engine::GameObject::create("P");
  auto child = engine::GameObject::create("C");
  child->transform().setParent(&parent->transform());
  // The parent is inactive before the Recorder is added, so the child's awake is held back
  // although its own active flag stays true.
  parent->setActive(false);
  child->addComponent<Recorder>();
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->setActive(true);
  EXPECT_EQ(take(), (Journal{"C.awake", "C.onEnable"}));

  auto rec = child->getComponent<Recorder>();
  // Disabled after awake but before its first frame, so start is still owed and runs only once the
  // component is enabled again.
  rec->setEnabled(false);
  frame();
  // Compared without withoutFixed, so this also shows that a disabled component gets no fixed
  // tick.
  EXPECT_EQ(take(), (Journal{"C.onDisable"})) << "a disabled component neither starts nor updates";
  rec->setEnabled(true);
  frame();
  EXPECT_EQ(withoutFixed(take()), (Journal{"C.onEnable", "C.start", "C.update", "C.lateUpdate"}));
}

// Destroys a named object (or itself) during its update.
class Destroyer : public engine::ComponentOf<Destroyer> {
 public:
  // Weak, so this component does not keep its victim alive; once the object is freed, lock() fails
  // and update does nothing.
  std::weak_ptr<engine::GameObject> target;
  bool selfComponent = false;
  void update() override {
    if (selfComponent) {
      engine::destroy(*this);
    } else if (auto t = target.lock()) {
      engine::destroy(*t);
      destroyedCalled = true;
      // Looked up in the same update, right after destroy(), to show that the object can still be
      // found by name.
      stillFound = engine::GameObject::find(t->name()) != nullptr;
    }
  }
  bool destroyedCalled = false;
  bool stillFound = false;
};

TEST_F(EngineTest, DestroyDuringUpdateIsDeferredToEndOfFrameAndTakesChildren) {
  take();
  auto killer = engine::GameObject::create("K");
  auto parent = engine::GameObject::create("P");
  auto child = engine::GameObject::create("C");
  child->transform().setParent(&parent->transform());
  // The destroyer updates first, so the victims still update and late-update in that frame.
  auto d = killer->addComponent<Destroyer>();
  parent->addComponent<Recorder>();
  child->addComponent<Recorder>();
  d->target = parent;
  // Only weak pointers to the child remain after the reset below; a strong one held by the test
  // would stop them from expiring. The parent stays held so that isDestroyed() can be read later.
  std::weak_ptr<engine::GameObject> weakChild = child;
  std::weak_ptr<Recorder> weakRec = child->getComponent<Recorder>();
  child.reset();
  take();

  frame();
  EXPECT_TRUE(d->destroyedCalled);
  EXPECT_TRUE(d->stillFound) << "still there until the end of the frame";
  // Hooks go phase by phase over both objects, not object by object: both get onDisable before
  // either gets onDestroy.
  EXPECT_EQ(withoutFixed(take()),
            (Journal{"P.start", "C.start", "P.update", "C.update", "P.lateUpdate", "C.lateUpdate",
                     "P.onDisable", "C.onDisable", "P.onDestroy", "C.onDestroy"}));
  EXPECT_TRUE(parent->isDestroyed());
  EXPECT_EQ(engine::GameObject::find("P"), nullptr);
  EXPECT_EQ(engine::GameObject::find("C"), nullptr);
  EXPECT_TRUE(weakChild.expired()) << "a child goes with its parent";
  EXPECT_TRUE(weakRec.expired());
  // The test still holds the parent, so this frame shows that a destroyed object gets no hooks
  // even while its memory lives.
  frame();
  EXPECT_TRUE(take().empty());
}

TEST_F(EngineTest, DestroyingOneComponentLeavesTheObject) {
  auto go = engine::GameObject::create("A");
  auto d = go->addComponent<Destroyer>();
  d->selfComponent = true;
  go->addComponent<Recorder>();
  std::weak_ptr<Destroyer> weak = d;
  // Gives up the test's own reference, so that the engine's release at the end of the frame frees
  // the component.
  d.reset();
  frame();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(go->getComponent<Destroyer>(), nullptr);
  EXPECT_NE(go->getComponent<Recorder>(), nullptr);
  EXPECT_FALSE(go->isDestroyed());
}

TEST_F(EngineTest, ComponentsOfAnObjectNeverActiveGetNoDestroyHook) {
  auto go = engine::GameObject::create("A");
  // Inactive before the Recorder is added, so awake never runs, and a component that never awoke
  // gets no onDestroy either.
  go->setActive(false);
  go->addComponent<Recorder>();
  take();
  engine::destroy(go);
  frame();
  EXPECT_TRUE(take().empty());
  EXPECT_TRUE(go->isDestroyed());
}

TEST_F(EngineTest, TransformCannotBeDestroyedOrAddedTwice) {
  auto go = engine::GameObject::create("A");
  engine::destroy(go->transform());
  // Destruction takes effect at the end of a frame, so one has to pass before the checks can show
  // that the request had no effect.
  frame();
  EXPECT_FALSE(go->isDestroyed());
  EXPECT_EQ(go->getComponents<engine::Transform>().size(), 1u);
  EXPECT_FALSE(go->attach(std::make_shared<engine::Transform>()));
}

TEST_F(EngineTest, ComponentLookupsByTypeAndInChildren) {
  auto root = engine::GameObject::create("Root");
  auto a = engine::GameObject::create("A");
  auto b = engine::GameObject::create("B");
  a->transform().setParent(&root->transform());
  b->transform().setParent(&a->transform());
  auto deep = b->addComponent<Recorder>();
  EXPECT_EQ(root->getComponent<Recorder>(), nullptr);
  EXPECT_EQ(root->getComponentInChildren<Recorder>(), deep);
  // Switches off the middle object: the Recorder two levels down is hidden although its own
  // object's flag is unchanged.
  a->setActive(false);
  EXPECT_EQ(root->getComponentInChildren<Recorder>(), nullptr) << "inactive skipped by default";
  EXPECT_EQ(root->getComponentInChildren<Recorder>(true), deep);
  a->setActive(true);

  root->addComponent<Plain>();
  root->addComponent<Plain>();
  EXPECT_EQ(root->getComponents<Plain>().size(), 2u);
  // With two components of the same type, the lookup by name returns the first one added to the
  // list.
  EXPECT_EQ(root->getComponent("Plain"), root->getComponents<Plain>()[0]);
  EXPECT_EQ(deep->typeName(), "Recorder");
  EXPECT_EQ(engine::GameObject::find("Root/A/B"), b);
  EXPECT_EQ(engine::GameObject::find("B"), b);
  // Each path step must be a direct child: B sits under A, so "Root/B" does not match although "B"
  // alone does.
  EXPECT_EQ(engine::GameObject::find("Root/B"), nullptr);
}

TEST_F(EngineTest, FocusAndPauseReachActiveEnabledComponentsOnly) {
  auto on = engine::GameObject::create("On");
  auto off = engine::GameObject::create("Off");
  on->addComponent<Recorder>();
  off->addComponent<Recorder>();
  off->setActive(false);
  // Drops the entries from adding both Recorders and from switching Off inactive.
  take();
  engine::Engine::instance().setFocus(false);
  engine::Engine::instance().setPause(true);
  EXPECT_EQ(take(), (Journal{"On.focus:0", "On.pause:1"}));
}

// Uses only update: the lists of the other hooks never see it.
class UpdateOnly : public engine::ComponentOf<UpdateOnly> {
 public:
  void update() override { ++updates; }
  int updates = 0;
};

// Added before the counter in the test below, so the counter's update has to survive a failure in
// the same phase.
class Throws : public engine::ComponentOf<Throws> {
 public:
  void update() override { throw std::runtime_error("boom"); }
};

TEST_F(EngineTest, HookMaskFollowsOverridesAndAFailingHookDoesNotStopTheFrame) {
  // The mask is read from the type, without an instance, and holds a bit only for hooks that the
  // type overrides.
  EXPECT_EQ(UpdateOnly::hookMask(), engine::kHookUpdate);
  EXPECT_EQ(Recorder::hookMask(), engine::kHookAll);
  EXPECT_EQ(Plain::hookMask(), 0);
  auto go = engine::GameObject::create("A");
  go->addComponent<Throws>();
  auto counter = go->addComponent<UpdateOnly>();
  lhtest::LogCapture log;
  frame();
  frame();
  EXPECT_EQ(counter->updates, 2);
  EXPECT_TRUE(log.has("Throws.update failed: boom"));
}
