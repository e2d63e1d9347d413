/*
 * Checks rotation and hierarchy math by hand-worked cases: Euler angles to quaternions and back,
 * world values composed through parents, reparenting and sibling lookup. The hierarchy tests build
 * small trees of game objects, change one end and read the other, so each expected vector can be
 * traced by hand. The rotation test needs no engine fixture, since it creates no objects.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Transform.h"

using engine::Quaternion;
using engine::Vector3;
using enginetest::EngineTest;

namespace {

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Rotation, EulerAppliesZThenXThenYAndReadsBack) {
  // Left-handed, y up: +90 about y turns forward (z) to right (x).
  expectNear(engine::rotation::euler({0, 90, 0}) * Vector3(0, 0, 1), {1, 0, 0});
  // z first, then x: (1,0,0) -z90-> (0,1,0) -x90-> (0,0,1).
  expectNear(engine::rotation::euler({90, 0, 90}) * Vector3(1, 0, 0), {0, 0, 1});
  // Angles are compared one by one, so the cases use the form eulerAngles returns: 350 rather than
  // -10, and x short of 90, where y and z would turn about the same axis.
  const Vector3 cases[] = {{10, 20, 30}, {0, 0, 0}, {350, 45, 120}, {89, 10, 0}, {30, 270, 5}};
  for (const Vector3& e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    const Quaternion q = engine::rotation::euler(e);
    const Quaternion back = engine::rotation::euler(engine::rotation::eulerAngles(q));
    // q and -q are the same rotation, so a dot product of -1 is as good as 1.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
    expectNear(engine::rotation::eulerAngles(q), e, 1e-2f);
  }
}

TEST_F(EngineTest, WorldValuesComposeThroughRotatedScaledParents) {
  auto parent = engine::GameObject::create("P");
  auto child = engine::GameObject::create("C");
  auto& p = parent->transform();
  auto& c = child->transform();
  p.setLocalPosition({10, 0, 0});
  p.setLocalEulerAngles({0, 90, 0});
  p.setLocalScale({2, 2, 2});
  c.setParent(&p, false);
  c.setLocalPosition({0, 0, 1});
  // Scaled by 2, turned to +x, moved by 10.
  expectNear(c.position(), {12, 0, 0});
  expectNear(c.forward(), {1, 0, 0});
  expectNear(c.lossyScale(), {2, 2, 2});

  // World (10,5,0) less the parent's (10,0,0) is (0,5,0); the turn about y leaves that alone and
  // the scale of 2 halves it to 2.5.
  c.setPosition({10, 5, 0});
  expectNear(c.localPosition(), {0, 2.5f, 0});
  expectNear(c.position(), {10, 5, 0});
  expectNear(p.inverseTransformPoint(p.transformPoint({1, 2, 3})), {1, 2, 3});
  // No world rotation under a parent turned 90 about y needs a local -90, which reads back as 270.
  c.setRotation(engine::rotation::euler({0, 0, 0}));
  expectNear(c.localEulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST_F(EngineTest, ReparentingKeepsWorldOrLocalValuesAsAsked) {
  auto a = engine::GameObject::create("A");
  auto b = engine::GameObject::create("B");
  auto x = engine::GameObject::create("X");
  a->transform().setLocalPosition({5, 0, 0});
  a->transform().setLocalEulerAngles({0, 0, 90});
  x->transform().setLocalPosition({1, 1, 1});

  x->transform().setParent(&a->transform(), true);
  expectNear(x->transform().position(), {1, 1, 1});
  x->transform().setParent(&b->transform(), false);
  // These are still the values worked out under A: (1,1,1) - (5,0,0) = (-4,1,1), turned back by 90
  // about z, is (1,4,1). Moving to B with false must not have changed them.
  const Vector3 local = x->transform().localPosition();
  x->transform().setParent(&a->transform(), false);
  expectNear(x->transform().localPosition(), local);
  expectNear(x->transform().position(), a->transform().transformPoint(local));

  // No cycles.
  EXPECT_FALSE(a->transform().setParent(&x->transform()));
  EXPECT_FALSE(a->transform().setParent(&a->transform()));
  x->transform().setParent(nullptr);
  EXPECT_EQ(x->transform().parent(), nullptr);
  EXPECT_EQ(x->scene(), a->scene());
}

TEST_F(EngineTest, SiblingOrderAndPathLookup) {
  auto root = engine::GameObject::create("Root");
  std::vector<std::shared_ptr<engine::GameObject>> kids;
  for (const char* n : {"A", "B", "C"}) {
    kids.push_back(engine::GameObject::create(n));
    kids.back()->transform().setParent(&root->transform());
  }
  auto& r = root->transform();
  ASSERT_EQ(r.childCount(), 3u);
  EXPECT_EQ(r.getChild(1)->gameObject()->name(), "B");
  EXPECT_EQ(r.getChild(3), nullptr);
  // The order becomes C, A, B, so A moves to index 1.
  kids[2]->transform().setAsFirstSibling();
  EXPECT_EQ(r.getChild(0)->gameObject()->name(), "C");
  EXPECT_EQ(kids[0]->transform().siblingIndex(), 1);
  // An index past the end means last place: A, B, C again.
  kids[2]->transform().setSiblingIndex(99);
  EXPECT_EQ(r.getChild(2)->gameObject()->name(), "C");

  auto deep = engine::GameObject::create("Deep");
  deep->transform().setParent(&kids[1]->transform());
  EXPECT_EQ(r.find("B/Deep"), &deep->transform());
  EXPECT_EQ(r.find("B/Nope"), nullptr);
  EXPECT_EQ(r.find(""), &r);
}
