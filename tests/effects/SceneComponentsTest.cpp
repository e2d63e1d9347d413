/*
 * Puts small scene components on bare objects, steps the engine by frame lengths that keep the
 * arithmetic plain, and reads transforms, materials and renderers back. Fields are set before the
 * first frame, so that they are in place when a component starts. Expected values follow from
 * speed times frame time, so a change in when a component starts, or in whether its start frame
 * counts, moves them.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "effects/BlockAnimation.h"
#include "effects/Ghost.h"
#include "effects/PlainRotators.h"
#include "effects/RendererHandle.h"
#include "effects/Rotator.h"
#include "effects/SpriteAnimation.h"
#include "effects/SwingBone.h"
#include "effects/TrailHandler.h"
#include "effects/UVAnimation.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

using engine::GameObject;
using engine::Vector3;

namespace {

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Turns an angle of 0 to 360 into -180 to 180, so 350 reads as -10. This matters near zero: a tiny
// turn backwards would otherwise read as almost 360 and fail a comparison with 0.
float zAngle(const engine::Transform& t) {
  float z = t.eulerAngles().z;
  return z > 180 ? z - 360 : z;
}

class SceneComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::Application::configure(
        {{"render", {{"sortingLayers", {"Background", "Default", "Front"}}}}});
    // Some tests step by a whole second, which a limit of a third of a second would cut short. The
    // limit is static, so TearDown puts it back for the tests that follow.
    engine::Time::setMaximumDeltaTime(2);
  }
  void TearDown() override {
    engine::Time::setMaximumDeltaTime(1.0 / 3.0);
    engine::Engine::reset();
  }
  static void frame(double dt) { engine::Engine::instance().step(dt); }
  static std::shared_ptr<engine::Material> material() {
    return std::make_shared<engine::Material>(engine::Shader::find("Sprites/Default"), "Mat");
  }
};

TEST_F(SceneComponentsTest, SwingBoneChainLagsBehindTheAnimation) {
  auto root = GameObject::create("Root");
  auto child = GameObject::create("Child");
  child->transform().setParent(&root->transform(), false);
  child->transform().setLocalPosition({0, 1, 0});
  auto tip = GameObject::create("Tip");
  tip->transform().setParent(&child->transform(), false);
  tip->transform().setLocalPosition({0, 1, 0});
  auto swing = root->addComponent<SwingBone>();
  swing->drag = 50;
  frame(0.01);
  frame(0.01);

  // The whole subtree became one chain, the added bones copying the root's drags.
  auto childBone = child->getComponent<SwingBone>();
  auto tipBone = tip->getComponent<SwingBone>();
  ASSERT_NE(childBone, nullptr);
  ASSERT_NE(tipBone, nullptr);
  EXPECT_TRUE(swing->IsRoot);
  EXPECT_FALSE(childBone->IsRoot);
  EXPECT_FALSE(tipBone->IsRoot);
  // The root lists its direct child alone; the tip is one level further down the chain.
  ASSERT_EQ(swing->m_Bones.size(), 1u);
  EXPECT_EQ(swing->m_Bones[0].lock(), childBone);
  EXPECT_EQ(childBone->drag, 50);

  // The animation turns the root 90 degrees: the root follows at once, the child, dragged at
  // 50 x 0.01 = half, only gets half way.
  root->transform().setEulerAngles({0, 0, 90});
  frame(0.01);
  EXPECT_NEAR(zAngle(root->transform()), 90, 1e-3f);
  EXPECT_NEAR(zAngle(child->transform()), 45, 1e-2f);

  // With drag x frame time at 1 or more there is no lag.
  swing->drag = 200;
  // 200 x 0.01 = 2, which must act like 1: the child arrives instead of overshooting.
  root->transform().setEulerAngles({0, 0, 0});
  frame(0.01);
  EXPECT_NEAR(zAngle(child->transform()), 0, 1e-2f);
  EXPECT_EQ(childBone->drag, 200);  // affectChild passes it on
}

TEST_F(SceneComponentsTest, UvOffsetsScrollAndWrap) {
  auto go = GameObject::create("Water");
  auto renderer = go->addComponent<engine::MeshRenderer>();
  auto shared = material();
  renderer->setSharedMaterial(shared);
  auto uv = go->addComponent<UVAnimation>();
  uv->uvOffsetSpeed = {0.6f, 0};
  uv->uvDefaultTiling = {2, 1};
  EXPECT_EQ(shared->getColor("_TintColor"), (engine::Color{1, 1, 1, 1}));
  frame(1);
  ASSERT_NE(uv->material(), nullptr);
  EXPECT_NE(uv->material(), shared);  // its own instance
  // Scrolling must stay off the shared material, or other renderers using it would move as well.
  EXPECT_EQ(shared->mainTextureOffset(), engine::Vector2(0, 0));
  EXPECT_EQ(uv->material()->mainTextureScale(), engine::Vector2(2, 1));
  EXPECT_NEAR(uv->material()->mainTextureOffset().x, 0.6f, 1e-5f);
  frame(1);
  EXPECT_NEAR(uv->material()->mainTextureOffset().x, 0.2f, 1e-5f);  // 1.2 - 1
  // From 0.2 the two frames lead to -0.5 and then -1.2, which wraps by adding 1.
  uv->uvOffsetSpeed = {-0.7f, 0};
  frame(1);
  frame(1);
  EXPECT_NEAR(uv->material()->mainTextureOffset().x, -0.2f, 1e-5f);  // -1.2 + 1

  // No renderer: the component switches itself off.
  auto bare = GameObject::create("Bare")->addComponent<UVAnimation>();
  // No frame is needed: the component is already off when addComponent returns.
  EXPECT_FALSE(bare->enabled());
}

TEST_F(SceneComponentsTest, BlockDropsIntoPlaceAfterItsDelay) {
  BlockAnimation::seed(1);  // a delay of about 0.83 s
  auto go = GameObject::create("Block");
  go->transform().setPosition({3, 1, 0});
  auto renderer = go->addComponent<engine::MeshRenderer>();
  auto block = go->addComponent<BlockAnimation>();
  frame(0.05);  // starts
  // Starting puts the block 2 below the place it was given, 1 - 2 = -1 in y, and hides it until
  // the delay is over.
  expectNear(go->transform().position(), {3, -1, 0});
  EXPECT_FALSE(renderer->enabled());
  const float delay = block->_delay;
  EXPECT_GE(delay, 0);
  EXPECT_LE(delay, 2);

  // Frames of 0.05 s; the start frame already counted.
  float t = 0.05f;
  // Stops one frame short of the delay. With a delay of 0.83 it leaves t at 0.80, as 0.80 + 0.05
  // is no longer below it; the next frame then passes the delay and shows the block.
  while (t + 0.05f < delay) {
    frame(0.05);
    t += 0.05f;
  }
  EXPECT_FALSE(renderer->enabled());
  expectNear(go->transform().position(), {3, -1, 0});
  frame(0.05);
  EXPECT_TRUE(renderer->enabled());
  for (int i = 0; i < 10; ++i) frame(0.05);
  EXPECT_LT(go->transform().position().y, 1);  // half a second in: still rising
  EXPECT_GT(go->transform().position().y, -1);
  for (int i = 0; i < 11; ++i) frame(0.05);
  // Together with the ten frames before, 21 frames make 1.05 s. The tolerance is far tighter than
  // the default 1e-3, so a motion that merely comes close to its place does not pass.
  expectNear(go->transform().position(), {3, 1, 0}, 1e-6f);
}

TEST_F(SceneComponentsTest, SpriteFlipBooksLoopOrStop) {
  auto texture = std::make_shared<engine::Texture2D>(64, 16);
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  for (int i = 0; i < 4; ++i)
    sprites.push_back(engine::Sprite::create(texture, {16.0f * i, 0, 16, 16}));
  struct Case {
    bool loop;
    std::vector<int> shown;
  };
  for (const Case& c : {Case{true, {1, 2, 3, 0, 1}}, Case{false, {1, 2, 3, 3, 3}}}) {
    auto go = GameObject::create("Coin");
    auto renderer = go->addComponent<engine::SpriteRenderer>();
    auto anim = go->addComponent<Orl::SpriteAnimation>();
    anim->sprites = sprites;
    anim->loop = c.loop;
    anim->frameTime = 0.25f;
    // Starts the animation with less than one frameTime, so sprite 0 is still up; the 0.25 s
    // frames that follow move it on by one at a time.
    frame(0.1);
    std::vector<int> shown;
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      frame(0.25);
      int index = -1;
      for (int k = 0; k < 4; ++k)
        if (renderer->sprite == sprites[k]) index = k;
      shown.push_back(index);
    }
    EXPECT_EQ(shown, c.shown) << c.loop;
  }
}

TEST_F(SceneComponentsTest, RotatorsTurnAndSwingBack) {
  auto swinging = GameObject::create("Fan")->addComponent<Orl::Rotator>();
  swinging->direction = {0, 0, 10};
  swinging->reverseTime = 2;
  // Frames of 0.5 s: 10 degrees a second, the direction flipping once more than 2 s gathered.
  std::vector<float> angles;
  std::vector<float> directions;
  for (int i = 0; i < 10; ++i) {
    frame(0.5);
    angles.push_back(zAngle(*swinging->transform()));
    directions.push_back(swinging->direction.z);
  }
  // Four frames gather exactly 2 s, which is not yet more than reverseTime, so the flip comes in
  // the fifth at 2.5 s. Gathering then restarts from 0, which puts the next flip in the tenth.
  EXPECT_EQ(directions, (std::vector<float>{10, 10, 10, 10, -10, -10, -10, -10, -10, 10}));
  // The fifth frame still turned forwards before the flip: 5 x 5 = 25 degrees. Five frames back
  // bring the angle to 0.
  EXPECT_NEAR(angles[4], 25, 1e-3f);
  EXPECT_NEAR(angles[9], 0, 1e-3f);

  auto spin = GameObject::create("Spin")->addComponent<AutoRotate>();
  spin->Speed = {30, 0, 100};
  spin->RotAxis = {1, 0, 0};
  auto xz = GameObject::create("XZ")->addComponent<XuanZhuan>();
  auto plain = GameObject::create("Plain")->addComponent<Rotate>();
  frame(0.5);
  frame(0.5);
  // One second has passed in all. The axis scales the speed part by part: 30 x 1 = 30 in x, 100 x
  // 0 = 0 in z.
  EXPECT_NEAR(spin->_angle.x, 30, 1e-3f);
  EXPECT_NEAR(spin->_angle.z, 0, 1e-3f);
  EXPECT_NEAR(zAngle(*xz->transform()), 45, 1e-3f);
  EXPECT_NEAR(plain->angle.y, 100, 1e-3f);
}

TEST_F(SceneComponentsTest, GhostTrailsRendererSortingAndTrailResets) {
  auto go = GameObject::create("Runner");
  auto skin = go->addComponent<engine::SkinnedMeshRenderer>();
  skin->setSharedMaterial(material());
  auto ghost = go->addComponent<Ghost>();
  ghost->renders = {skin};
  ghost->offsetNames = {"_Ghost0", "_Ghost1"};
  frame(0.1);  // start: both offsets at the start place (0, 0, 0)
  // This place is held for a whole frame so that it enters the history before the next move.
  go->transform().setPosition({1, 0, 0});
  frame(0.1);
  go->transform().setPosition({3, 0, 0});
  frame(0.1);
  auto m = ghost->mats.at(0);
  // The past place less the present one: 0 - 3 = -3 here, and 1 - 3 = -2 for the newer offset.
  EXPECT_EQ(m->getVector("_Ghost0"), engine::Vector4(-3, 0, 0, 0));  // oldest: the start
  EXPECT_EQ(m->getVector("_Ghost1"), engine::Vector4(-2, 0, 0, 0));  // one frame back

  auto sprite = GameObject::create("Label");
  auto renderer = sprite->addComponent<engine::SpriteRenderer>();
  auto handle = sprite->addComponent<Orl::RendererHandle>();
  handle->order = 7;
  handle->layerName = "Front";
  // order and layerName take effect with a frame, setLayer at once. The layer names come from the
  // sortingLayers list in SetUp.
  frame(0.1);
  EXPECT_EQ(renderer->sortingOrder, 7);
  EXPECT_EQ(renderer->sortingLayerName(), "Front");
  handle->setLayer(2, "Background");
  EXPECT_EQ(renderer->sortingLayerName(), "Background");

  auto bullet = GameObject::create("Bullet");
  auto trail = bullet->addComponent<engine::TrailRenderer>();
  bullet->addComponent<Orl::TrailHandler>();
  for (int i = 0; i < 3; ++i) {
    bullet->transform().setPosition({float(i), 0, 0});
    frame(0.1);
  }
  // Without points in the trail first, finding 0 after switching off would prove nothing.
  ASSERT_GT(trail->positionCount(), 0);
  bullet->setActive(false);
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
