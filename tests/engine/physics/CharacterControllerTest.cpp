/*
 * Moves a capsule-shaped controller through a small room and checks where it stops, which sides it
 * reports touching and whether it counts as grounded. move() acts at once and needs no frame, so
 * results are read straight from the transform. simpleMove() adds the fall itself and depends on
 * frame time, so a frame runs before each call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/EngineFixture.h"

using engine::CharacterController;
using engine::GameObject;
using engine::Vector3;

namespace {

// A floor whose top is y = 0.5, a wall whose face is x = 2.5, and a capsule 0.1 above the
// floor (radius 0.5, height 2, centre at the object's origin).
class CharacterControllerTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    box("Floor", {0, 0, 0}, {40, 1, 40});
    box("Wall", {3, 2, 0}, {1, 4, 40});
    auto go = GameObject::create("Player");
    // The capsule's bottom is at 1.6 - 1 = 0.6, clear of the floor, so the player starts out not
    // grounded.
    go->transform().setPosition({0, 1.6f, 0});
    player = go->addComponent<CharacterController>();
  }
  // The size goes to the collider and not to the transform's scale. The collider is returned so
  // that a test can change it, for example into a trigger.
  static std::shared_ptr<engine::BoxCollider> box(const char* name, const Vector3& at,
                                                  const Vector3& size) {
    auto go = GameObject::create(name);
    go->transform().setPosition(at);
    auto c = go->addComponent<engine::BoxCollider>();
    c->size = size;
    return c;
  }
  Vector3 at() const { return player->gameObject()->transform().position(); }

  std::shared_ptr<CharacterController> player;
};

TEST_F(CharacterControllerTest, MovesStopAtWallsAndFloorsAndSlideAlongThem) {
  // The gap the controller keeps from a surface. It stops at x = 2.5 - 0.5 - 0.08 = 1.92 instead
  // of touching the wall.
  constexpr float kSkin = 0.08f;
  EXPECT_EQ(player->move({5, 0, 0}), engine::CollisionSides);
  EXPECT_NEAR(at().x, 2.5f - 0.5f - kSkin, 1e-3f);
  // Touching a wall does not ground the player; that takes contact below.
  EXPECT_FALSE(player->isGrounded());

  EXPECT_EQ(player->move({0, -1, 0}), engine::CollisionBelow);
  // The capsule rests at 0.5 + 1 + 0.08 = 1.58, so only 0.02 of the requested drop of 1 is made.
  EXPECT_NEAR(at().y, 0.5f + 1 + kSkin, 1e-3f);
  EXPECT_TRUE(player->isGrounded());

  // Into the wall at 45 degrees: the part across the wall is lost, the part along it is kept.
  EXPECT_EQ(player->move({4, 0, 4}), engine::CollisionSides);
  EXPECT_NEAR(at().x, 2.5f - 0.5f - kSkin, 1e-3f);
  EXPECT_NEAR(at().z, 4, 1e-2f);

  // Free space: the whole move.
  EXPECT_EQ(player->move({-3, 0.5f, 1}), engine::CollisionNone);
  EXPECT_NEAR(at().x, 2.5f - 0.5f - kSkin - 3, 1e-3f);
  EXPECT_NEAR(at().z, 5, 1e-2f);

  // Rays still hit the capsule where it ended up.
  engine::RaycastHit hit;
  // No frame has run since the move, so the physics shape must have been moved along with the
  // transform.
  ASSERT_TRUE(engine::Physics::raycast(at() + Vector3(-10, 0, 0), {1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name(), "Player");
  EXPECT_NEAR(hit.point.x, at().x - 0.5f, 1e-3f);
}

TEST_F(CharacterControllerTest, SimpleMoveFallsOntoTheFloorAndStaysGrounded) {
  player->gameObject()->transform().setPosition({0, 4, 0});
  int landedAt = -1;
  // 30 frames of 0.1 s make 3 s, enough for both the fall and the walk to the wall.
  for (int i = 0; i < 30; ++i) {
    frame(0.1);
    // The motion has no downward part; the fall comes from simpleMove itself.
    const bool grounded = player->simpleMove({1, 0, 0});
    if (grounded && landedAt < 0) landedAt = i;
    if (landedAt >= 0) {
      EXPECT_TRUE(grounded) << "frame " << i << ": no flicker once down";
    }
  }
  ASSERT_GE(landedAt, 1) << "it falls for a while first";
  EXPECT_NEAR(at().y, 1.58f, 1e-2f);
  EXPECT_NEAR(at().x, 2.5f - 0.5f - 0.08f, 1e-3f) << "walked into the wall and stopped";
  // Falling speed must not build up while the player stands on the floor.
  EXPECT_NEAR(player->velocity().y, 0, 1e-3f);
}

TEST_F(CharacterControllerTest, TriggersDoNotBlockAndBadMotionIsNotMade) {
  // The gate fills x from 0.9 to 1.1, right across the path. The move ends at 1.5, where the
  // capsule reaches 2.0 and is still clear of the wall.
  auto gate = box("Gate", {1, 1.6f, 0}, {0.2f, 4, 4});
  gate->isTrigger = true;
  EXPECT_EQ(player->move({1.5f, 0, 0}), engine::CollisionNone);
  EXPECT_NEAR(at().x, 1.5f, 1e-4f);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Vector3& bad : {Vector3(nan, 0, 0), Vector3(inf, 0, 0), Vector3(0, 0, 0)}) {
    EXPECT_EQ(player->move(bad), engine::CollisionNone);
    // This also catches a NaN position, because a comparison with NaN is false.
    EXPECT_NEAR(at().x, 1.5f, 1e-4f);
  }
  // A capsule with no radius has no sensible resting place, so the test asks just for a finite
  // position.
  player->radius = 0;
  player->move({0, -2, 0});
  EXPECT_TRUE(std::isfinite(at().y));
}

}  // namespace
