/*
 * Steps a deterministic engine frame by frame and compares two readings of a shaken camera: the
 * position seen in the pre-render callback and the transform's position once the step is over. The
 * first should carry the shake's offset while the second stays where the game put it. A shake is
 * started by a call or by field values in a scene description. Tests that compare several
 * simulations reset the engine between them, so that their runs start alike.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "effects/CameraFollow.h"
#include "effects/CameraShake.h"
#include "effects/EffectsComponents.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraListener.h"
#include "engine/render/RenderPass.h"

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

namespace {

// Where its camera stood while the picture was drawn.
class RenderSpy : public engine::ComponentOf<RenderSpy>, public engine::CameraListener {
 public:
  std::vector<Vector3> drawnFrom;
  void onPreRender(Camera& camera) override { drawnFrom.push_back(camera.transform()->position()); }
};

class CameraShakeTest : public ::testing::Test {
 protected:
  // Also called by hand inside the tests' lambdas, where one test simulates several times. The
  // reset comes first so that the settings land on a fresh engine.
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::Application::configure({{"screen", {{"width", 800}, {"height", 600}}}});
    registerEffectsComponents();
  }
  void TearDown() override { engine::Engine::reset(); }
  static void frame(double dt = 0.1) { engine::Engine::instance().step(dt); }
  static std::shared_ptr<GameObject> camera(Vector3 at) {
    auto go = GameObject::create("Main Camera");
    go->setTag(Camera::kMainCameraTag);
    go->transform().setPosition(at);
    go->addComponent<Camera>();
    return go;
  }
};

TEST_F(CameraShakeTest, OffsetsExistOnlyWhileRenderingAndFadeOut) {
  const Vector3 home{1, 2, -10};
  auto cam = camera(home);
  auto shake = cam->addComponent<CameraShake>();
  auto spy = cam->addComponent<RenderSpy>();
  shake->Shake(1, 0.5f);
  std::vector<float> strengths;
  for (int i = 0; i < 10; ++i) {
    frame(0.1);
    // Between frames the camera is where the game put it.
    EXPECT_EQ(cam->transform().position(), home) << i;
    const Vector3 off = spy->drawnFrom.back() - home;
    // The frame's time is used up before drawing: 0.9 s of 1 s left after the first.
    const float strength = 0.5f * (1 - 0.1f * static_cast<float>(i + 1));
    EXPECT_LE(glm::length(off), strength + 1e-5f) << i;
    // After the tenth frame the whole second is used up and the bound is 0.5 x (1 - 1.0) = 0. A
    // non-zero offset is therefore demanded of the first nine frames, where the bound runs from
    // 0.45 down to 0.05.
    if (i < 9) {
      EXPECT_GT(glm::length(off), 0) << i;
    }
    EXPECT_EQ(engine::RenderPass::lastFrame()[0].position, spy->drawnFrom.back());
  }
  // Ten steps of 0.1 need not add up to exactly 1 in floating point; one more frame takes the
  // shake past its end.
  frame();
  EXPECT_FALSE(shake->isShaking());
  EXPECT_EQ(spy->drawnFrom.back(), home);

  // Twice as fast a decrease: about half the time.
  shake->decreaseFactor = 2;
  shake->Shake(1, 0.5f);
  // Four frames use 4 x 0.1 x 2 = 0.8 of the 1 s, so 0.2 is left and the strength is 0.5 x 0.2 =
  // 0.1.
  for (int i = 0; i < 4; ++i) frame(0.1);
  EXPECT_TRUE(shake->isShaking());
  EXPECT_NEAR(shake->strength(), 0.1f, 1e-5f);
  frame(0.1);
  frame(0.1);
  EXPECT_FALSE(shake->isShaking());
  // A shake of no length stops one that runs.
  shake->Shake(1, 0.5f);
  shake->Shake(0, 0.5f);
  frame();
  EXPECT_EQ(spy->drawnFrom.back(), home);
}

TEST_F(CameraShakeTest, TheSameSeedShakesTheSameWay) {
  auto run = [this](int seed) {
    engine::Engine::reset();
    SetUp();
    auto cam = engine::instantiate(nlohmann::json{
        {"name", "Cam"},
        {"components",
         {{{"type", "Camera"}}, {{"type", "CameraShake"}, {"fields", {{"seed", seed}}}}}}});
    auto spy = cam->addComponent<RenderSpy>();
    cam->getComponent<CameraShake>()->Shake(1, 1);
    for (int i = 0; i < 5; ++i) frame(0.1);
    return spy->drawnFrom;
  };
  // Declarators are initialised from left to right, so a run has returned its positions before the
  // next one resets the engine.
  const auto a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Offsets differ from frame to frame.
  EXPECT_NE(a[0], a[1]);
}

TEST_F(CameraShakeTest, AFollowingCameraDoesNotDriftWhileShaking) {
  // The follow's path with and without a shake is the same, frame by frame.
  auto path = [this](bool shaken) {
    engine::Engine::reset();
    SetUp();
    auto cam = camera({0, 10, 0});
    auto follow = cam->addComponent<CameraFollow>();
    follow->leftX = -100;
    follow->rightX = 100;
    follow->lowerZ = -100;
    follow->upperZ = 100;
    auto target = GameObject::create("Target");
    target->transform().setPosition({20, 0, 5});
    follow->target =
        std::static_pointer_cast<engine::Transform>(target->transform().shared_from_this());
    follow->offset = {0, 10, -5};
    // 2 s of shake outlast the 8 frames of 0.1 s, so it is still running at the last position
    // compared.
    if (shaken) cam->addComponent<CameraShake>()->Shake(2, 3);
    std::vector<Vector3> out;
    for (int i = 0; i < 8; ++i) {
      frame(0.1);
      out.push_back(cam->transform().position());
    }
    return out;
  };
  // Exact equality, with no tolerance: an offset that leaked into the position the follow starts
  // from would carry over from frame to frame.
  EXPECT_EQ(path(true), path(false));
}

TEST_F(CameraShakeTest, AuthoredShakeStartsAtOnce) {
  auto cam = engine::instantiate(std::string_view(R"({"name": "Cam",
      "components": [{"type": "Camera"},
        {"type": "CameraShake", "fields": {"shakeDuration": 0.5, "shakeAmount": 2,
                                           "decreaseFactor": 1, "seed": 3}}]})"));
  ASSERT_NE(cam, nullptr);
  auto shake = cam->getComponent<CameraShake>();
  ASSERT_NE(shake, nullptr);
  frame(0.1);
  EXPECT_TRUE(shake->isShaking());
  EXPECT_FLOAT_EQ(shake->strength(), 1.6f);  // 0.4 s left of its own 0.5 s
  EXPECT_NE(engine::RenderPass::lastFrame()[0].position, Vector3(0, 0, 0));
  // Five frames use 0.5 s, more than the 0.4 s left.
  for (int i = 0; i < 5; ++i) frame(0.1);
  EXPECT_FALSE(shake->isShaking());
  EXPECT_EQ(cam->transform().position(), Vector3(0, 0, 0));
}

}  // namespace
