#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/SceneBuilder.h"
#include "engine/Transform.h"

using enginetest::EngineTest;
using enginetest::Recorder;

namespace {

class Marker : public engine::ComponentOf<Marker> {};

// The activation and destruction hooks in the journal, without the per-frame ones.
std::vector<std::string> lifeHooks() {
  std::vector<std::string> out;
  for (const auto& line : Recorder::journal())
    if (line.ends_with("onEnable") || line.ends_with("onDisable") || line.ends_with("onDestroy"))
      out.push_back(line);
  Recorder::journal().clear();
  return out;
}

constexpr int kLevels = 100000;

// A chain of `levels` objects under `top`, each made at the root and then moved under the one
// before it (keeping its world place), as a script building a deep tree does. The last is
// named "Bottom".
std::shared_ptr<engine::GameObject> chain(engine::GameObject& top, int levels) {
  engine::Transform* parent = &top.transform();
  std::shared_ptr<engine::GameObject> go;
  for (int i = 0; i < levels; ++i) {
    go = engine::GameObject::create(i + 1 == levels ? "Bottom" : "Level");
    go->transform().setLocalPosition({1, 0, 0});
    EXPECT_TRUE(go->transform().setParent(parent)) << i;
    parent = &go->transform();
  }
  return go;
}

TEST_F(EngineTest, AHundredThousandLevelsSurviveEveryWalkOfTheTree) {
  auto top = engine::GameObject::create("Top");
  const auto before = engine::Transform::bookkeepingSteps();
  auto bottom = chain(*top, kLevels);
  // Moving a fresh object under a deep one costs the same at any depth.
  EXPECT_LE(engine::Transform::bookkeepingSteps() - before, 8ull * kLevels);
  bottom->addComponent<Marker>();
  bottom->addComponent<Recorder>();
  Recorder::journal().clear();

  EXPECT_EQ(engine::GameObject::find("Bottom"), bottom);
  EXPECT_EQ(top->getComponentInChildren<Marker>(), bottom->getComponent<Marker>());
  EXPECT_EQ(top->getComponentsInChildren<engine::Transform>().size(), kLevels + 1u);
  // Each level kept its world place: one unit along x from the origin.
  EXPECT_FLOAT_EQ(bottom->transform().position().x, 1);
  top->transform().setPosition({5, 0, 0});
  EXPECT_FLOAT_EQ(bottom->transform().position().x, 6);
  // Moving the bottom back to the root and under the top again climbs nothing deep.
  const auto moved = engine::Transform::bookkeepingSteps();
  ASSERT_TRUE(bottom->transform().setParent(nullptr));
  ASSERT_TRUE(bottom->transform().setParent(&top->transform()));
  EXPECT_LE(engine::Transform::bookkeepingSteps() - moved, 16u);
  // A cycle is refused however deep the new parent sits.
  engine::Transform* deep = &top->transform();
  while (deep->childCount() > 0 && deep->getChild(0) != &bottom->transform())
    deep = deep->getChild(0);
  EXPECT_FALSE(top->transform().setParent(deep));

  top->setActive(false);
  EXPECT_FALSE(bottom->activeInHierarchy());
  top->setActive(true);
  EXPECT_TRUE(bottom->activeInHierarchy());
  EXPECT_EQ(lifeHooks(), (std::vector<std::string>{"Bottom.onDisable", "Bottom.onEnable"}));

  auto copy = engine::instantiate(*top, nullptr);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getComponentsInChildren<Marker>().size(), 1u);

  lifeHooks();
  engine::destroy(*top);
  frame();
  EXPECT_TRUE(bottom->isDestroyed());
  EXPECT_EQ(lifeHooks(), (std::vector<std::string>{"Bottom.onDisable", "Bottom.onDestroy"}));
  EXPECT_FALSE(engine::GameObject::find("Bottom") == bottom);
  bottom.reset();
  // The copy is still whole; dropping the scene releases it without a deep recursion.
  EXPECT_TRUE(engine::GameObject::find("Bottom"));
  copy.reset();
  engine::Engine::reset();
}

}  // namespace
