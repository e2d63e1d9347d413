/*
 * Places a few colliders at round coordinates, casts rays, capsules, spheres and boxes at them,
 * and compares each hit with a distance that can be worked out by hand. Queries are static calls
 * that fill a RaycastHit and return whether something was met, while the all-hits form returns a
 * list, nearest first. Queries work from poses read earlier, so a test that moves, scales or edits
 * a collider runs a frame or calls syncTransforms before it casts again. The last test builds its
 * colliders from scene JSON instead of code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/engine/EngineFixture.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;

namespace {

class PhysicsTest : public enginetest::EngineTest {
 protected:
  // Returns the collider, through which a test reaches the object and its transform. Many callers
  // drop the result and still expect the object to be hit, so its life does not depend on this
  // pointer.
  static std::shared_ptr<BoxCollider> box(const char* name, const Vector3& at, int layer = 0,
                                          const Vector3& size = {1, 1, 1}) {
    auto go = GameObject::create(name);
    go->setLayer(layer);
    go->transform().setPosition(at);
    auto c = go->addComponent<BoxCollider>();
    c->size = size;
    return c;
  }
};

// Compares axis by axis with a tolerance, since hit points and normals come out of floating-point
// geometry.
void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(PhysicsTest, RaycastReportsTheNearestColliderOnTheMaskedLayers) {
  // Unit boxes reach 0.5 each way from their centre, so this one's front face is at z = 4.5 and
  // the next one's at 9.5.
  box("Near", {0, 0, 5}, 8);
  box("Far", {0, 0, 10}, 0);
  box("Behind", {0, 0, -5}, 0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  expectNear(hit.point, {0, 0, 4.5f});
  expectNear(hit.normal, {0, 0, -1});

  // The direction has length 2, yet the expected distance is still 9.5: distances are in world
  // units, not multiples of the direction's length.
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 2}, hit, 100, 1 << 0)) << "layer 8 left out";
  EXPECT_EQ(hit.gameObject()->name(), "Far");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

  // The face is 4.5 away, so a reach of 4.4 stops just before it. Like the calls below, this must
  // return false rather than fail: zero direction, negative reach and empty mask all mean no hit.
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f)) << "too short";
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction";
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, -1));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 0)) << "empty mask";
  EXPECT_FALSE(Physics::raycast({0, 2, 0}, {0, 0, 1}, hit)) << "passes above";

  // Starting at z = -20 puts all three boxes ahead, with front faces at -5.5, 4.5 and 9.5, which
  // is 14.5, 24.5 and 29.5 along the ray. They were created in another order, so the result has to
  // be sorted by distance.
  const auto all = Physics::raycastAll({0, 0, -20}, {0, 0, 1}, 100, Physics::kAllLayers);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject()->name(), "Behind");
  EXPECT_EQ(all[1].gameObject()->name(), "Near");
  EXPECT_EQ(all[2].gameObject()->name(), "Far");
  expectNear(all[2].point, {0, 0, 9.5f});
}

TEST_F(PhysicsTest, TriggersAreHitOnlyWhenTheQueryWantsThem) {
  box("Trigger", {0, 0, 3})->isTrigger = true;
  box("Solid", {0, 0, 6});
  box("Ignored", {0, 0, 1}, 2);  // the "Ignore Raycast" layer
  RaycastHit hit;
  // The layer 2 box has the nearest face, at z = 0.5, but the default mask leaves it out.
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Trigger") << "default: triggers are hit";
  // As a bit mask, -5 is every bit except 1 << 2, so layer 2 stays excluded while the trigger mode
  // is passed explicitly.
  ASSERT_TRUE(
      Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, -5, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject()->name(), "Solid");
  // Changes what a query does when it names no trigger mode. An explicit Ignore or Collide takes
  // precedence, as the Collide call below shows.
  Physics::setQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Solid");
  ASSERT_TRUE(
      Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, -5, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.gameObject()->name(), "Trigger");
  // The switch is static and belongs to no object, so it is put back to the default seen at the
  // start.
  Physics::setQueriesHitTriggers(true);
  // With every layer in the mask, the box at z = 1 becomes the nearest hit.
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers));
  EXPECT_EQ(hit.gameObject()->name(), "Ignored");
}

TEST_F(PhysicsTest, CollidersFollowTheirTransforms) {
  auto c = box("Mover", {0, 0, 5});
  RaycastHit hit;
  // This query makes the physics side read the box at z = 5, so the later one can tell a fresh
  // pose from a stale one.
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  c->transform()->setPosition({0, 0, 8});
  frame();  // read again at the next frame's first query
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);

  // Scale, rotation and centre offset, read on an explicit sync.
  c->transform()->setLocalScale({4, 4, 4});
  // Needed because the box was already queried in this frame. At scale 4 it reaches 2 units from
  // its centre, so the ray meets it at 8 - 2 = 6.
  Physics::syncTransforms();
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
  c->transform()->setLocalScale({1, 1, 1});
  c->transform()->setEulerAngles({0, 45, 0});
  Physics::syncTransforms();
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  // A unit square's half diagonal is sqrt(0.5), about 0.707, so the hit is expected near 7.293
  // instead of 7.5.
  EXPECT_NEAR(hit.distance, 8 - std::sqrt(0.5f), 1e-3f) << "the turned box's corner faces the ray";
  // The centre offset turns with the object: (0, 0, -1) local is (-1, 0, 0) at 90 degrees.
  c->transform()->setEulerAngles({0, 90, 0});
  c->center = {0, 0, -1};
  Physics::syncTransforms();
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit)) << "moved aside to x -1.5..-0.5";
  // Tripling the size about the same offset centre gives x from -2.5 to 0.5, which covers the ray
  // again. The front face is then at 8 - 1.5 = 6.5.
  c->size = {3, 3, 3};
  Physics::syncTransforms();
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

  // Switching the object off or on is expected to show in the very next query, with no frame or
  // sync between, unlike a change of transform. Destruction is checked after a frame.
  c->gameObject()->setActive(false);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  c->gameObject()->setActive(true);
  EXPECT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  engine::destroy(*c->gameObject());
  frame();
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, EveryShapeIsHitWhereItsSurfaceIs) {
  auto sphere = GameObject::create("Sphere");
  sphere->transform().setPosition({0, 0, 10});
  sphere->addComponent<engine::SphereCollider>()->radius = 2;
  auto capsule = GameObject::create("Capsule");
  capsule->transform().setPosition({5, 0, 10});
  auto cap = capsule->addComponent<engine::CapsuleCollider>();
  cap->radius = 1;
  cap->height = 6;  // along y: the caps' tips at y = +-3
  auto mesh = GameObject::create("Ground");
  mesh->transform().setPosition({0, -2, 0});
  // A square of 100 by 100 made of two triangles, wound so that their normals point up. The third
  // triple names vertex 99, which does not exist, and must not disturb the hits on the other two.
  mesh->addComponent<engine::MeshCollider>()->setMesh(
      {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}, {0, 2, 1, 0, 3, 2, 0, 1, 99});

  struct Case {
    Vector3 origin, direction;
    const char* name;
    float distance;
    Vector3 normal;
  };
  // Distances follow from centre and extent: sphere 10 - 2 = 8, capsule side 10 - 1 = 9, capsule
  // from above 10 - 3 = 7, and ground from y = 5 down to -2, which is 7.
  const std::vector<Case> cases = {
      {{0, 0, 0}, {0, 0, 1}, "Sphere", 8, {0, 0, -1}},
      {{5, 0, 0}, {0, 0, 1}, "Capsule", 9, {0, 0, -1}},
      {{5, 10, 10}, {0, -1, 0}, "Capsule", 7, {0, 1, 0}},
      {{20, 5, 20}, {0, -1, 0}, "Ground", 7, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(c.origin, c.direction, hit));
    EXPECT_EQ(hit.gameObject()->name(), c.name);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    expectNear(hit.normal, c.normal);
  }
  // A mesh is hit once per ray in the all-hits form, whichever triangles the ray meets.
  const auto all = Physics::raycastAll({0, 5, 0}, {0, -1, 0});
  // The ray lands at x = 0, z = 0, on the diagonal edge that both ground triangles share, where a
  // test per triangle could report two hits.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].gameObject()->name(), "Ground");
}

TEST_F(PhysicsTest, SweptCapsulesAndBoxesStopAtTheFirstContact) {
  box("Wall", {0, 0, 10}, 0, {10, 10, 1});  // front face at z = 9.5
  box("Side", {5, 0, 3}, 9);
  RaycastHit hit;
  // The distance is how far the shape travels, not how far its axis is from the wall: the front of
  // the capsule starts at z = 0.5, so it touches after 9.5 - 0.5 = 9. The hit point lies on the
  // wall.
  ASSERT_TRUE(Physics::capsuleCast({0, -1, 0}, {0, 1, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Wall");
  EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-2f);
  expectNear(hit.normal, {0, 0, -1}, 1e-2f);
  EXPECT_TRUE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
  // A sweep of 8.9 ends 0.1 short of contact.
  EXPECT_FALSE(Physics::capsuleCast({0, -1, 0}, {0, 1, 0}, 0.5f, {0, 0, 1}, hit, 8.9f));

  // The cast takes half extents, whereas BoxCollider::size is the full size. This is a unit box,
  // and it also travels 9.
  ASSERT_TRUE(Physics::boxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);
  // Turned 45 degrees, the box's corner reaches sqrt(0.5) ahead of its centre.
  ASSERT_TRUE(Physics::boxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit,
                               engine::rotation::euler({0, 45, 0})));
  EXPECT_NEAR(hit.distance, 9.5f - std::sqrt(0.5f), 1e-2f);
  // Sideways: the box on layer 9 only when the mask has it.
  ASSERT_TRUE(Physics::boxCast({0, 0, 3}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Side");
  // Rotation and reach come before the mask in the argument list, so they are spelled out to get
  // to it.
  EXPECT_FALSE(Physics::boxCast({0, 0, 3}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, hit,
                                engine::Quaternion(1, 0, 0, 0), 100, 1 << 0));
}

TEST_F(PhysicsTest, ScenesAuthorColliders) {
  // Comes before the build, so that the type names in the JSON can be matched to components.
  engine::registerPhysicsComponents();
  auto objects = engine::SceneBuilder::build(nlohmann::json::parse(R"([
    {"name": "Crate", "layer": 8, "transform": {"position": [0, 0, 6]},
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true,
                                                       "center": [0, 1, 0]}}]},
    {"name": "Floor", "components": [{"type": "MeshCollider", "fields": {
        "vertices": [[-5, 0, -5], [5, 0, -5], [0, 0, 5]], "triangles": [0, 2, 1]}}]}
  ])"),
                                             "test scene");
  ASSERT_EQ(objects.size(), 2u);
  auto crate = objects[0]->getComponent<BoxCollider>();
  ASSERT_TRUE(crate);
  EXPECT_TRUE(crate->isTrigger);
  EXPECT_EQ(crate->center, Vector3(0, 1, 0));
  // The list is flat, three vertex indices per triangle, so a single triangle gives 3 and not 1.
  EXPECT_EQ(objects[1]->getComponent<engine::MeshCollider>()->triangles().size(), 3u);
}

}  // namespace
