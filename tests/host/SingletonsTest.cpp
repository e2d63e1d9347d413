/*
 * Covers how long each kind of singleton lives: a component that survives scene loads, one that
 * goes with its scene, and a plain object outside the engine, plus the registry of objects kept
 * across loads. The tests load small built-in scenes and step the engine one frame before they
 * look at what was created or destroyed.
 */
#include <gtest/gtest.h>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "host/AppConst.h"
#include "host/DontDestroyManager.h"
#include "host/OrlSingleton.h"
#include "host/PersistentSingleton.h"
#include "tests/support/LogCapture.h"

namespace {

// The class name matters: it appears in the name of the object that Instance() creates,
// "_sm_dont_UpdateMgr", and as the component type in the text of scene 1.
class UpdateMgr : public Core::PersistentSingleton<UpdateMgr> {
 public:
  int value = 0;
};

class SceneBound : public Orl::Singleton<SceneBound> {};

struct Plain {
  int hits = 0;
};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    AppConst::reset();
    // Has to be in place before scene 1 is loaded, since that scene asks for the component by its
    // type name.
    engine::ComponentRegistry::instance().add<UpdateMgr>();
    engine::SceneManager::setBuildList({"", ""});
    engine::SceneManager::registerBuiltinScene(0, R"({"objects": [{"name": "A"}]})");
    engine::SceneManager::registerBuiltinScene(
        1, R"({"objects": [{"name": "Second", "components": [{"type": "UpdateMgr"}]}]})");
  }
  void TearDown() override {
    engine::Engine::reset();
    AppConst::reset();
  }
  static void frame() { engine::Engine::instance().step(1.0 / 30); }
};

// A new instance would start with value 0, so reading 7 after the load shows that the object
// itself was kept.
TEST_F(SingletonTest, PersistentInstanceIsCreatedOnceAndSurvivesLoads) {
  auto a = UpdateMgr::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject()->name(), "_sm_dont_UpdateMgr");
  a->value = 7;
  EXPECT_EQ(UpdateMgr::Instance(), a);
  ASSERT_TRUE(engine::SceneManager::loadScene(0));
  frame();
  EXPECT_EQ(UpdateMgr::Instance(), a);
  EXPECT_EQ(UpdateMgr::Instance()->value, 7);
}

// The instance exists before the scene brings another one. The later component gives way and takes
// its whole object "Second" with it, while the first keeps the slot.
TEST_F(SingletonTest, SecondPersistentInLoadedSceneDestroysItsOwnObject) {
  auto first = UpdateMgr::Instance();
  ASSERT_TRUE(engine::SceneManager::loadScene(1));
  frame();
  EXPECT_EQ(UpdateMgr::Instance(), first);
  EXPECT_EQ(engine::GameObject::find("Second"), nullptr);
  EXPECT_NE(engine::GameObject::find("_sm_dont_UpdateMgr"), nullptr);
}

// The reverse order: nothing has called Instance() before the load, so the component from the
// scene becomes the instance and no "_sm_dont_UpdateMgr" object is made.
TEST_F(SingletonTest, PersistentPlacedInSceneTakesTheSlot) {
  ASSERT_TRUE(engine::SceneManager::loadScene(1));
  frame();
  auto placed = engine::GameObject::find("Second");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(UpdateMgr::Instance(), placed->getComponent<UpdateMgr>());
  EXPECT_EQ(engine::GameObject::find("_sm_dont_UpdateMgr"), nullptr);
  ASSERT_TRUE(engine::SceneManager::loadScene(0));
  frame();
  EXPECT_EQ(UpdateMgr::Instance(), placed->getComponent<UpdateMgr>());  // kept across loads
}

TEST_F(SingletonTest, ClearInfoBaseWritesItsDebugLine) {
  // The debug line is expected with this switch on; TearDown puts it back through AppConst::reset.
  AppConst::isCanLog = true;
  lhtest::LogCapture log;
  UpdateMgr::Instance()->clearInfo();
  EXPECT_TRUE(log.has("PersistentSingleton virtual clearInfo: _sm_dont_UpdateMgr"));
}

TEST_F(SingletonTest, SceneSingletonDiesWithItsScene) {
  ASSERT_TRUE(engine::SceneManager::loadScene(0));
  auto a = SceneBound::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(SceneBound::Instance(), a);
  // Loading the same scene again is enough to end the first instance: it belongs to the loaded
  // scene, not to the scene's number.
  ASSERT_TRUE(engine::SceneManager::loadScene(0));
  frame();
  auto b = SceneBound::Instance();
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
}

TEST_F(SingletonTest, PlainSingletonIsOneObject) {
  // Each call goes through Instance() anew, so a count of 2 means both reached the same object.
  Orl::SingletonClass<Plain>::Instance().hits++;
  Orl::SingletonClass<Plain>::Instance().hits++;
  EXPECT_EQ(Orl::SingletonClass<Plain>::Instance().hits, 2);
}

TEST_F(SingletonTest, DontDestroyRegistry) {
  auto mgr = DontDestroyManager::Instance();
  lhtest::LogCapture log;
  // The registry refuses the object it sits on: it logs a line and its size stays 0.
  mgr->addDontObject(mgr->gameObject()->shared());
  EXPECT_TRUE(log.has("your self dont add    .............................."));
  EXPECT_EQ(mgr->size(), 0u);

  auto a = engine::GameObject::create("KeepA");
  auto b = engine::GameObject::create("KeepB");
  mgr->addDontObject(a);
  mgr->addDontObject(b);
  mgr->addDontObject(a);  // already there: no change
  EXPECT_EQ(mgr->size(), 2u);

  // Removing does more than forget the object: after the next frame KeepA can no longer be found.
  mgr->removeDontObject(a);
  frame();
  EXPECT_EQ(mgr->size(), 1u);
  EXPECT_EQ(engine::GameObject::find("KeepA"), nullptr);

  // A weak pointer watches the manager's object without keeping it alive. mgr is released before
  // the frame for the same reason, so that the test holds nothing that could delay the object's
  // end; removeAll is expected to end the manager along with KeepB.
  std::weak_ptr<engine::GameObject> mgrObject = mgr->gameObject()->shared();
  mgr->removeAll();
  mgr.reset();
  frame();
  EXPECT_TRUE(log.has("++++++++++KeepB (GameObject)"));
  EXPECT_EQ(engine::GameObject::find("KeepB"), nullptr);
  EXPECT_TRUE(mgrObject.expired());
}

}  // namespace
