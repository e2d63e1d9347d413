/*
 * Checks the object pool's bookkeeping: how many copies it makes at the start, how it grows, and
 * what taking, returning and destroying do to the resting and in-use counts. Each pool copies a
 * template and keeps the copies under a root object of its own beneath a common parent. Copies
 * carry a PoolObject that records their pool's name and whether they are resting, which is how a
 * return is matched to its pool.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "pool_sound/Pool.h"
#include "tests/support/LogCapture.h"

namespace {

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    templ = engine::GameObject::create("Bullet");
    // The child lets a test see that the whole hierarchy is copied, not just the top object.
    engine::GameObject::create("Child")->transform().setParent(&templ->transform());
    parent = engine::GameObject::create("Pools");
  }
  void TearDown() override { engine::Engine::reset(); }

  std::shared_ptr<engine::GameObject> templ;
  std::shared_ptr<engine::GameObject> parent;
};

TEST_F(PoolTest, StartsWithOneMoreCopyThanAskedAndAtLeastTwo) {
  struct Case {
    int initial;
    std::size_t resting;
  } cases[] = {{5, 6}, {1, 2}, {0, 2}, {-3, 2}};
  // The request is raised to at least 1 and one more is added: 5 gives 6, 1 gives 2, and both 0
  // and -3 give 2.
  for (const auto& c : cases) {
    Pool pool("p" + std::to_string(c.initial), templ, parent.get(), c.initial,
              PoolInflationType::INCREMENT);
    EXPECT_EQ(pool.availableCount(), c.resting) << c.initial;
    ASSERT_NE(pool.root(), nullptr);
    // The root takes the pool name plus "Pool", so "p5" gives "p5Pool", while the copies carry the
    // bare name.
    EXPECT_EQ(pool.root()->name(), "p" + std::to_string(c.initial) + "Pool");
    EXPECT_EQ(pool.root()->transform().parent(), &parent->transform());
    ASSERT_EQ(pool.root()->transform().childCount(), c.resting);
    for (std::size_t i = 0; i < c.resting; ++i) {
      auto* go = pool.root()->transform().getChild(i)->gameObject();
      EXPECT_FALSE(go->activeSelf());
      EXPECT_EQ(go->name(), "p" + std::to_string(c.initial));
      auto po = go->getComponent<PoolObject>();
      ASSERT_NE(po, nullptr);
      EXPECT_TRUE(po->isPooled);
      EXPECT_EQ(po->poolName, "p" + std::to_string(c.initial));
      EXPECT_EQ(go->transform().childCount(), 1u) << "copies carry the template's children";
    }
  }
  EXPECT_EQ(templ->getComponent<PoolObject>(), nullptr) << "the template itself is not marked";
}

TEST_F(PoolTest, IncrementKeepsOneCopyResting) {
  Pool pool("inc", templ, parent.get(), 1, PoolInflationType::INCREMENT);
  ASSERT_EQ(pool.availableCount(), 2u);
  auto a = pool.NextAvailableObject(true);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(a->getComponent<PoolObject>()->isPooled);
  EXPECT_EQ(pool.availableCount(), 1u);
  // Only one copy rests at this point, so the pool adds one before handing one out: 1 + 1 - 1
  // leaves 1 again. Passing false hands the copy out inactive.
  auto b = pool.NextAvailableObject(false);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(pool.availableCount(), 1u);
  EXPECT_EQ(pool.inUseCount(), 2);
  EXPECT_TRUE(pool.Be_in_use());
}

TEST_F(PoolTest, DoubleGrowsByTheWholePool) {
  Pool pool("dbl", templ, parent.get(), 3, PoolInflationType::DOUBLE);  // 4 resting
  std::vector<std::shared_ptr<engine::GameObject>> out;
  for (int i = 0; i < 3; ++i) out.push_back(pool.NextAvailableObject(true));
  // Four at the start less three taken leaves one, the level at which the next request makes the
  // pool grow.
  ASSERT_EQ(pool.availableCount(), 1u);
  ASSERT_EQ(pool.inUseCount(), 3);
  out.push_back(pool.NextAvailableObject(true));  // adds 1 + 3, then hands one out
  ASSERT_NE(out.back(), nullptr);
  // One resting plus the four added makes five, and handing one out leaves four.
  EXPECT_EQ(pool.availableCount(), 4u);
  EXPECT_EQ(pool.inUseCount(), 4);
}

TEST_F(PoolTest, ReturningRestoresNameParentAndCounts) {
  Pool pool("ret", templ, parent.get(), 2, PoolInflationType::INCREMENT);
  auto go = pool.NextAvailableObject(true);
  // Changes the name and the parent the way a user of the copy might, so that the return has
  // something to restore.
  go->setName("renamed");
  go->transform().setParent(nullptr);
  auto po = go->getComponent<PoolObject>();
  pool.ReturnObjectToPool(*po);
  EXPECT_EQ(pool.inUseCount(), 0);
  // Three copies at the start, one taken and one returned, so three again.
  EXPECT_EQ(pool.availableCount(), 3u);
  EXPECT_EQ(go->name(), "ret");
  EXPECT_EQ(go->transform().parent(), &pool.root()->transform());
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(po->isPooled);
  // Returned twice: stacked once, counted twice.
  pool.ReturnObjectToPool(*po);
  // The isPooled mark stops the copy from being stacked again, but the in-use count still drops
  // from 0 to -1.
  EXPECT_EQ(pool.availableCount(), 3u);
  EXPECT_EQ(pool.inUseCount(), -1);
}

TEST_F(PoolTest, ReturnToTheWrongPoolIsRefusedAndLogged) {
  Pool a("a", templ, parent.get(), 1, PoolInflationType::INCREMENT);
  Pool b("b", templ, parent.get(), 1, PoolInflationType::INCREMENT);
  auto go = a.NextAvailableObject(true);
  lhtest::LogCapture logs;
  // The name stored on the copy is "a", which differs from the receiving pool's "b". The log gives
  // the copy's pool first, and the counts of both pools stay as they were.
  b.ReturnObjectToPool(*go->getComponent<PoolObject>());
  EXPECT_TRUE(logs.contains("Trying to add object to incorrect pool a b"));
  EXPECT_EQ(a.inUseCount(), 1);
  EXPECT_EQ(a.availableCount(), 1u);
  EXPECT_EQ(b.inUseCount(), 0);
  EXPECT_EQ(b.availableCount(), 2u);
}

TEST_F(PoolTest, DestroyWaitsForEveryCopyAndRemovesTheRoot) {
  Pool pool("d", templ, parent.get(), 1, PoolInflationType::INCREMENT);
  auto go = pool.NextAvailableObject(true);
  // A weak reference observes the root without keeping it alive, so expired() tells whether it is
  // really gone.
  std::weak_ptr<engine::GameObject> root = pool.root()->shared();
  // Refused while one copy is still out; the root must survive a refused call.
  EXPECT_FALSE(pool.Destroy());
  EXPECT_FALSE(root.expired());
  pool.ReturnObjectToPool(*go->getComponent<PoolObject>());
  // Drops the test's own strong reference to the copy before the pool is destroyed.
  go.reset();
  EXPECT_TRUE(pool.Destroy());
  // The root is checked only after a step, which gives the engine a frame to carry out the
  // removal.
  engine::Engine::instance().step(0.1);
  EXPECT_TRUE(root.expired());
  EXPECT_EQ(parent->transform().childCount(), 0u);
}

TEST_F(PoolTest, NullTemplateGivesAnEmptyPool) {
  Pool pool("none", nullptr, parent.get(), 3, PoolInflationType::DOUBLE);
  EXPECT_EQ(pool.root(), nullptr);
  EXPECT_EQ(pool.availableCount(), 0u);
  // With nothing to copy, the request returns null and is not counted as in use.
  EXPECT_EQ(pool.NextAvailableObject(true), nullptr);
  EXPECT_EQ(pool.inUseCount(), 0);
}

}  // namespace
