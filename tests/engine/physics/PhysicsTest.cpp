/*
 * Places colliders at simple coordinates, casts rays, capsules, spheres and boxes at them, and
 * compares the reported object, distance, point and normal with worked values. For round shapes
 * the expected values come from a separate search along the ray instead. The queries are static
 * functions that see whatever colliders exist at the time, so the exact hit counts rely on the
 * world holding nothing but what the test made. After editing a transform or a collider's field, a
 * test steps a frame or calls syncTransforms() before it queries again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/LogCapture.h"

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;

namespace {

class PhysicsTest : public enginetest::EngineTest {
 protected:
  // The size is the full edge length, so the default box at z = 5 spans 4.5 to 5.5. Callers may
  // drop the returned pointer and still hit the box, since the engine keeps the object alive.
  // Those that keep it use it to edit the collider later.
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

// Compares each axis separately, so eps bounds the error per component, not the length of the
// difference. A mismatch is recorded and the test goes on.
void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// All three boxes sit on the z axis with their near faces half a unit before their centres. A ray
// from the origin must skip the one behind it, and the layer mask decides which of the other two
// is reported.
TEST_F(PhysicsTest, RaycastReportsTheNearestColliderOnTheMaskedLayers) {
  box("Near", {0, 0, 5}, 8);
  box("Far", {0, 0, 10}, 0);
  box("Behind", {0, 0, -5}, 0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  expectNear(hit.point, {0, 0, 4.5f});
  expectNear(hit.normal, {0, 0, -1});

  // The direction has length 2, yet the distance is still 9.5 world units. Were it counted in
  // multiples of the direction, it would be 4.75.
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 2}, hit, 100, 1 << 0)) << "layer 8 left out";
  EXPECT_EQ(hit.gameObject()->name(), "Far");
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

  // The nearest face is at 4.5, so a limit of 4.4 ends the ray 0.1 short. This and the next four
  // casts must report no hit instead of failing in some other way.
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f)) << "too short";
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction";
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, -1));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 0)) << "empty mask";
  EXPECT_FALSE(Physics::raycast({0, 2, 0}, {0, 0, 1}, hit)) << "passes above";

  // Starting at z = -20, the ray meets the faces at -5.5, 4.5 and 9.5, that is at distances 14.5,
  // 24.5 and 29.5. The checks by index also pin the order of the results, nearest first.
  const auto all = Physics::raycastAll({0, 0, -20}, {0, 0, 1}, 100, Physics::kAllLayers);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject()->name(), "Behind");
  EXPECT_EQ(all[1].gameObject()->name(), "Near");
  EXPECT_EQ(all[2].gameObject()->name(), "Far");
  expectNear(all[2].point, {0, 0, 9.5f});
}

// The three boxes are lined up so that each combination of mask and trigger setting has its own
// nearest hit: the ignored layer at z = 1, the trigger at 3 and the solid box at 6.
TEST_F(PhysicsTest, TriggersAreHitOnlyWhenTheQueryWantsThem) {
  box("Trigger", {0, 0, 3})->isTrigger = true;
  box("Solid", {0, 0, 6});
  box("Ignored", {0, 0, 1}, 2);  // the "Ignore Raycast" layer
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Trigger") << "default: triggers are hit";
  // The mask -5 is ~(1 << 2): every layer but layer 2. It keeps the box at z = 1 out, so only the
  // trigger argument changes the outcome.
  ASSERT_TRUE(
      Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, -5, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject()->name(), "Solid");
  // This changes the setting for all queries that don't state their own choice. The cast with
  // Collide further down shows that an explicit argument overrides it.
  Physics::setQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Solid");
  ASSERT_TRUE(
      Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, -5, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.gameObject()->name(), "Trigger");
  // The setting is shared by all queries, so it goes back to true, the value the first cast of
  // this test relied on.
  Physics::setQueriesHitTriggers(true);
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers));
  EXPECT_EQ(hit.gameObject()->name(), "Ignored");
}

TEST_F(PhysicsTest, CollidersFollowTheirTransforms) {
  auto c = box("Mover", {0, 0, 5});
  RaycastHit hit;
  // Querying before the move makes the world take in the box at z = 5. The next result then proves
  // an update and not merely a first read.
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  c->transform()->setPosition({0, 0, 8});
  frame();  // read again at the next frame's first query
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);

  // Scale, rotation and centre offset, read on an explicit sync.
  c->transform()->setLocalScale({4, 4, 4});
  // Scaled by 4, the unit box reaches 2 from its centre, so its face is at 8 - 2 = 6. No frame
  // passes here; the explicit sync alone must bring the new scale in.
  Physics::syncTransforms();
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
  c->transform()->setLocalScale({1, 1, 1});
  c->transform()->setEulerAngles({0, 45, 0});
  Physics::syncTransforms();
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 8 - std::sqrt(0.5f), 1e-3f) << "the turned box's corner faces the ray";
  // The centre offset turns with the object: (0, 0, -1) local is (-1, 0, 0) at 90 degrees.
  c->transform()->setEulerAngles({0, 90, 0});
  c->center = {0, 0, -1};
  Physics::syncTransforms();
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit)) << "moved aside to x -1.5..-0.5";
  // The box is now 3 wide around x = -1, covering -2.5 to 0.5, so the ray at x = 0 meets it again.
  // Its near face is at 8 - 1.5 = 6.5.
  c->size = {3, 3, 3};
  Physics::syncTransforms();
  ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

  // Switching the object off and on must show in the very next query, with neither a frame nor a
  // sync in between. The destruction below is given a frame to take effect.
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
  // The first two triangles are wound so that the cross product of their edges points up, matching
  // the normal (0, 1, 0) expected below. The third names vertex 99 in a list of four; it must not
  // keep the valid ones from being hit.
  mesh->addComponent<engine::MeshCollider>()->setMesh(
      {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}}, {0, 2, 1, 0, 3, 2, 0, 1, 99});

  struct Case {
    Vector3 origin, direction;
    const char* name;
    float distance;
    Vector3 normal;
  };
  // The distances follow from the shapes: the sphere at 10 - 2 = 8, the capsule's side at 10 - 1 =
  // 9, its tip from above at 10 - 3 = 7, and the ground at 5 - (-2) = 7.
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
  // The ray comes down at x = z = 0, on the diagonal from (-50, -50) to (50, 50) that the two
  // triangles share. Both could claim it, so a count of one shows that hits are merged per
  // collider.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].gameObject()->name(), "Ground");
}

// Where a ray first meets a shape given by its signed distance, found by marching along it
// (exact for convex shapes, in double): a check independent of the host's own geometry.
template <class Sdf>
bool march(const glm::dvec3& origin, const glm::dvec3& unit, Sdf sdf, double& t) {
  t = 0;
  // The signed distance is the radius of an empty ball around the point, so a step of that length
  // cannot pass through the surface. The loop count bounds rays that creep along a surface, and
  // 1000 bounds those that leave. When the result is false, t is only where the search gave up.
  for (int i = 0; i < 10000 && t < 1000; ++i) {
    const double d = sdf(origin + t * unit);
    // A start inside the shape has a negative distance and would count as a hit at t = 0. The rays
    // below start 12 from the middle of shapes that reach at most 3, so this doesn't arise.
    if (d < 1e-12) return true;
    t += d;
  }
  return false;
}

// Projects p onto the line and clamps the result to the ends: with a = (0, 0, 0), b = (0, 4, 0)
// and p = (1, 6, 0), k is 24 / 16 = 1.5, clamped to 1, which gives b. When a equals b, as for a
// sphere, k is 0, which avoids dividing by zero.
glm::dvec3 closestOnSegment(const glm::dvec3& p, const glm::dvec3& a, const glm::dvec3& b) {
  const glm::dvec3 ab = b - a;
  const double len2 = glm::dot(ab, ab);
  const double k = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  return a + k * ab;
}

TEST_F(PhysicsTest, RoundShapesAreHitOnTheirExactSurface) {
  // A sphere, and capsules along each axis, turned and scaled.
  struct Round {
    const char* name;
    Vector3 position, euler, scale;
    float radius, height;  // height 0: a sphere
    int direction;
  };
  const std::vector<Round> shapes = {
      {"Sphere", {5, 1, 0}, {0, 0, 0}, {1, 1, 1}, 1.5f, 0, 1},
      {"CapsuleY", {-6, 2, 8}, {30, 0, 45}, {1, 1, 1}, 0.75f, 4, 1},
      {"CapsuleX", {2, -3, 12}, {10, 70, 0}, {2, 1, 1}, 0.5f, 3, 0},
      {"CapsuleZ", {-3, 5, -9}, {0, 0, 0}, {1, 1, 1}, 1.25f, 6, 2},
  };
  for (const Round& r : shapes) {
    SCOPED_TRACE(r.name);
    // Resetting for every shape leaves just one collider in the world, so a ray aimed at this
    // shape can't hit an earlier one. Deterministic mode is set again after the reset.
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    auto go = GameObject::create(r.name);
    go->transform().setPosition(r.position);
    go->transform().setEulerAngles(r.euler);
    go->transform().setLocalScale(r.scale);
    // The world segment between the caps' centres, and the world radius.
    glm::dvec3 a(r.position), b(r.position);
    double radius = r.radius;
    if (r.height == 0) {
      go->addComponent<engine::SphereCollider>()->radius = r.radius;
    } else {
      auto c = go->addComponent<engine::CapsuleCollider>();
      c->radius = r.radius;
      c->height = r.height;
      c->direction = r.direction;
      Vector3 axis(0, 0, 0);
      axis[r.direction] = 1;
      const float along = r.scale[r.direction];
      // Across the axis a capsule stays round, so the larger of the two other scales sets the
      // radius. The remainder by 3 picks those two axes whichever one the capsule lies along.
      const float across = std::max(r.scale[(r.direction + 1) % 3], r.scale[(r.direction + 2) % 3]);
      radius = static_cast<double>(r.radius) * across;
      // The height includes both caps, so the radius comes off each half. CapsuleX has scale 2
      // along its axis: 3 * 2 / 2 - 0.5 = 2.5. The lower bound of 0 turns a capsule shorter than
      // its own width into a sphere.
      const double half = std::max(0.0, r.height * along / 2.0 - radius);
      const glm::dvec3 w(go->transform().rotation() * axis);
      a -= half * w;
      b += half * w;
    }
    // A capsule is the set of points within the radius of a segment, and a sphere is the same with
    // a equal to b, so one formula serves every shape in the table.
    auto sdf = [&](const glm::dvec3& p) {
      return glm::length(p - closestOnSegment(p, a, b)) - radius;
    };
    int hits = 0;
    // Rays from all around, aimed at points spread over the shape's box.
    for (int i = 0; i < 64; ++i) {
      // u turns each ray by about 2.4 radians from the last, and v steps through 0 to 0.875. The
      // vector built from them has length 1, so every origin is exactly 12 from the shape's
      // middle.
      const double u = i * 2.399963, v = (i % 8) / 8.0;
      const glm::dvec3 origin =
          (a + b) * 0.5 + 12.0 * glm::dvec3(std::cos(u) * std::sin(1 + v), std::cos(1 + v),
                                            std::sin(u) * std::sin(1 + v));
      // Each sine or cosine is at most 1, so the vector's length is at most about 1.73 and,
      // divided by 1.8, stays below 1. The aim point is then less than 0.9 of the radius from the
      // segment, which puts it inside the shape.
      const glm::dvec3 aim =
          a + (b - a) * v +
          0.9 * radius * glm::dvec3(std::sin(3 * u), std::cos(5 * u), std::sin(7 * u)) / 1.8;
      const glm::dvec3 unit = glm::normalize(aim - origin);
      double t;
      const bool expected = march(origin, unit, sdf, t);
      RaycastHit hit;
      const bool got = Physics::raycast(Vector3(origin), Vector3(unit), hit);
      // Stops at the first disagreement, because the comparisons below only make sense when both
      // sides found a hit.
      ASSERT_EQ(got, expected) << "ray " << i;
      if (!got) continue;
      ++hits;
      const glm::dvec3 point = origin + t * unit;
      // On a round shape the outward normal points from the nearest point of the inner segment to
      // the surface point, on the caps as well as along the side.
      const glm::dvec3 normal = glm::normalize(point - closestOnSegment(point, a, b));
      EXPECT_NEAR(hit.distance, t, 1e-5) << "ray " << i;
      expectNear(hit.point, Vector3(point), 1e-5f);
      expectNear(hit.normal, Vector3(normal), 1e-5f);
      // The normal is the surface's at the reported point.
      const glm::dvec3 at(hit.point);
      expectNear(hit.normal, Vector3(glm::normalize(at - closestOnSegment(at, a, b))), 1e-5f);
      // The all-hits form agrees.
      const auto all = Physics::raycastAll(Vector3(origin), Vector3(unit));
      ASSERT_EQ(all.size(), 1u);
      EXPECT_NEAR(all[0].distance, t, 1e-5);
      expectNear(all[0].normal, Vector3(normal), 1e-5f);
    }
    // Guards against a run in which both sides agree only on misses, which would leave the
    // distance and normal checks unused.
    EXPECT_GT(hits, 48);
    // Rays that start inside, or pass by, meet nothing.
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast(Vector3((a + b) * 0.5), {1, 0.2f, 0.1f}, hit));
    // The start lies farther out in z than the shape can reach, and the ray runs along x, so it
    // never comes closer.
    const glm::dvec3 away = (a + b) * 0.5 + glm::dvec3(0, 0, 10 + radius + glm::length(b - a));
    EXPECT_FALSE(Physics::raycast(Vector3(away), {1, 0, 0}, hit));
  }
}

TEST_F(PhysicsTest, SweptCapsulesAndBoxesStopAtTheFirstContact) {
  box("Wall", {0, 0, 10}, 0, {10, 10, 1});  // front face at z = 9.5
  box("Side", {5, 0, 3}, 9);
  RaycastHit hit;
  // The two points are the centres of the capsule's end spheres, both at z = 0. With radius 0.5
  // the front touches the wall after 9.5 - 0.5 = 9. The box at x = 5 is out of the way.
  ASSERT_TRUE(Physics::capsuleCast({0, -1, 0}, {0, 1, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Wall");
  EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-2f);
  expectNear(hit.normal, {0, 0, -1}, 1e-2f);
  EXPECT_TRUE(Physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
  // Contact comes at 9.0, so a sweep limited to 8.9 ends just before it.
  EXPECT_FALSE(Physics::capsuleCast({0, -1, 0}, {0, 1, 0}, 0.5f, {0, 0, 1}, hit, 8.9f));

  // The second argument holds half extents: 0.5 each makes a unit box, whose front face meets the
  // wall after 9 units.
  ASSERT_TRUE(Physics::boxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);
  // Turned 45 degrees, the box's corner reaches sqrt(0.5) ahead of its centre.
  ASSERT_TRUE(Physics::boxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit,
                               engine::rotation::euler({0, 45, 0})));
  EXPECT_NEAR(hit.distance, 9.5f - std::sqrt(0.5f), 1e-2f);
  // Sideways: the box on layer 9 only when the mask has it.
  ASSERT_TRUE(Physics::boxCast({0, 0, 3}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Side");
  // The mask 1 << 0 holds only layer 0. The wall is on that layer but begins at z = 9.5, clear of
  // a box swept along x at z = 3.
  EXPECT_FALSE(Physics::boxCast({0, 0, 3}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}, hit,
                                engine::Quaternion(1, 0, 0, 0), 100, 1 << 0));
}

// Builds colliders with infinite, NaN or enormous values and checks that they are left out with
// one warning each, leave other objects' queries unharmed, and join the world once their values
// are repaired.
TEST_F(PhysicsTest, CollidersWithUnusableValuesStayOutOfTheWorld) {
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  box("Target", {0, 0, 10});
  // Each would stand in front of the target if its values were usable.
  struct Case {
    const char* name;
    std::function<std::shared_ptr<engine::Collider>(GameObject&)> make;
    std::function<void(engine::Collider&)> mend;
  };
  auto mendPosition = [](engine::Collider& c) { c.transform()->setPosition({0, 0, 3}); };
  // Each case pairs a maker of one bad value with the edit that repairs it on the same collider.
  // The repairs change only the offending value, so rejoining can't be credited to a newly made
  // component.
  const std::vector<Case> cases = {
      {"FarBox",
       [](GameObject& go) {
         // 1e38 is a finite float, but its square overflows, so a test for NaN and infinity alone
         // would let this box through.
         go.transform().setPosition({1e38f, 0, 0});
         return go.addComponent<BoxCollider>();
       },
       mendPosition},
      {"InfiniteBox",
       [&](GameObject& go) {
         go.transform().setPosition({inf, 0, 0});  // x / 0
         return go.addComponent<BoxCollider>();
       },
       mendPosition},
      {"HugeSphere",
       [](GameObject& go) {
         auto c = go.addComponent<engine::SphereCollider>();
         c->radius = 1e38f;
         return c;
       },
       [](engine::Collider& c) { static_cast<engine::SphereCollider&>(c).radius = 0.5f; }},
      {"TurnedByNaN",
       [&](GameObject& go) {
         go.transform().setEulerAngles({nan, 0, 0});
         return go.addComponent<BoxCollider>();
       },
       [](engine::Collider& c) {
         c.transform()->setEulerAngles({0, 0, 0});
       }},
      {"NaNCentre",
       [&](GameObject& go) {
         auto c = go.addComponent<engine::SphereCollider>();
         c->center = {nan, 0, 0};
         return c;
       },
       [](engine::Collider& c) {
         c.center = {0, 0, 0};
       }},
      {"NaNCapsule",
       [&](GameObject& go) {
         auto c = go.addComponent<engine::CapsuleCollider>();
         c->height = nan;
         return c;
       },
       [](engine::Collider& c) { static_cast<engine::CapsuleCollider&>(c).height = 2; }},
      {"HugeScale",
       [](GameObject& go) {
         go.transform().setLocalScale({1e30f, 1e30f, 1e30f});
         return go.addComponent<BoxCollider>();
       },
       [](engine::Collider& c) {
         c.transform()->setLocalScale({1, 1, 1});
       }},
      {"NaNMesh",
       [&](GameObject& go) {
         auto c = go.addComponent<engine::MeshCollider>();
         // Each triangle uses one bad vertex: the first the NaN one, the second the one at 1e38.
         // No usable triangle remains in the mesh.
         c->setMesh({{-1, -1, 0}, {1, -1, 0}, {nan, 1, 0}, {0, 1e38f, 0}}, {0, 2, 1, 0, 3, 1});
         return c;
       },
       [](engine::Collider& c) {
         static_cast<engine::MeshCollider&>(c).setMesh({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}},
                                                       {0, 2, 1});
       }},
  };
  // The capture starts before the first query, so it is in place for the warnings counted below.
  lhtest::LogCapture log;
  // Scene files and templates reach them too.
  engine::registerPhysicsComponents();
  const auto farInScene = engine::instantiate(std::string_view(R"({"name": "FarInScene",
      "transform": {"position": [1e38, 0, 0]}, "components": [{"type": "BoxCollider"}]})"));
  const auto hugeInScene = engine::instantiate(std::string_view(R"({"name": "HugeInScene",
      "transform": {"position": [0, 0, 2]},
      "components": [{"type": "SphereCollider", "fields": {"radius": 1e38}}]})"));
  ASSERT_TRUE(farInScene && hugeInScene);
  std::vector<std::shared_ptr<engine::Collider>> bad;
  for (const Case& c : cases) {
    auto go = GameObject::create(c.name);
    // The two position cases set their own place in make. The others stand at z = 3, between the
    // origin and the target, where any that got into the world would be hit first.
    if (std::string(c.name) != "FarBox" && std::string(c.name) != "InfiniteBox")
      go->transform().setPosition({0, 0, 3});
    // Kept in the order of cases, so that the same index finds a collider and its repair.
    bad.push_back(c.make(*go));
  }
  // Counts the captured warnings for one object afresh on each call. The words on both sides of
  // the name keep it from matching part of another.
  auto warnings = [&](const std::string& name) {
    const auto lines = log.texts(engine::LogLevel::Warning);
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(" on " + name + " is left out of the physics world") != std::string::npos;
    });
  };
  // Every kind of cast, over several frames: only the target is met, and nothing aborts.
  for (int f = 0; f < 3; ++f) {
    frame();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Target");
    // Starts far back and uses every layer, so a stray collider anywhere along the axis would
    // raise the count above one.
    const auto all = Physics::raycastAll({0, 0, -100}, {0, 0, 1}, 1000, Physics::kAllLayers);
    ASSERT_EQ(all.size(), 1u);
    ASSERT_TRUE(Physics::sphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Target");
    ASSERT_TRUE(Physics::boxCast({0, 0, 0}, {0.25f, 0.25f, 0.25f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Target");
    EXPECT_EQ(bad[0]->bounds().size(), Vector3(0, 0, 0)) << "no bounds outside the world";
  }
  // Three frames of several casts have passed, so a count of one shows that the warning is not
  // repeated while a collider stays bad.
  for (const Case& c : cases) EXPECT_EQ(warnings(c.name), 1) << c.name;
  EXPECT_EQ(warnings("FarInScene"), 1);
  EXPECT_EQ(warnings("HugeInScene"), 1);

  // Casts that are unusable themselves hit nothing.
  RaycastHit hit;
  // The values cover each part of a query: origin, direction, radius, segment length, rotation and
  // half extents. Some are NaN or infinite, others finite but far too large.
  EXPECT_FALSE(Physics::raycast({nan, 0, 0}, {0, 0, 1}, hit));
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {nan, 0, 1}, hit));
  EXPECT_FALSE(Physics::raycast({1e38f, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_FALSE(Physics::sphereCast({0, 0, 0}, 1e38f, {0, 0, 1}, hit));
  EXPECT_FALSE(Physics::capsuleCast({0, 0, 0}, {0, 1e30f, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_FALSE(Physics::boxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit,
                                engine::Quaternion(nan, 0, 0, 0)));
  EXPECT_FALSE(Physics::boxCast({0, 0, 0}, {inf, 1, 1}, {0, 0, 1}, hit));

  // Mended, each joins the world where it now is, in front of the target.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    cases[i].mend(*bad[i]);
    frame();
    const auto all = Physics::raycastAll({0, 0, -100}, {0, 0, 1}, 1000, Physics::kAllLayers);
    // The two hits are the repaired collider and the target. Those still waiting for repair must
    // stay out.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject()->name(), cases[i].name);
    // Removes the repaired object and steps a frame, so that the next round again starts with the
    // target alone.
    engine::destroy(*bad[i]->gameObject());
    frame();
  }
}

TEST_F(PhysicsTest, ScenesAuthorColliders) {
  // Registration comes first, so that the type names in the scene text can be turned into
  // components.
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
  // triangles() holds vertex indices, so one triangle counts as three entries.
  EXPECT_EQ(objects[1]->getComponent<engine::MeshCollider>()->triangles().size(), 3u);
}

}  // namespace
