#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "effects/CameraController.h"
#include "effects/CameraFacingBillboard.h"
#include "effects/CameraFollow.h"
#include "effects/CameraViewCheck.h"
#include "effects/MirrorCamera.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/gesture/FingerManager.h"
#include "engine/input/Input.h"
#include "engine/render/RenderPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

namespace {

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraRigsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::Application::configure({{"screen", {{"width", 800}, {"height", 600}}}});
    CameraController::setGestureSource(nullptr);
  }
  void TearDown() override {
    CameraController::setGestureSource(nullptr);
    engine::Engine::reset();
  }
  static void frame(double dt = 0.1) { engine::Engine::instance().step(dt); }
  static std::shared_ptr<Camera> mainCamera() {
    auto go = GameObject::create("Main Camera");
    go->setTag(Camera::kMainCameraTag);
    return go->addComponent<Camera>();
  }
  static std::shared_ptr<engine::Transform> node(const char* name, Vector3 at) {
    auto go = GameObject::create(name);
    go->transform().setPosition(at);
    return std::static_pointer_cast<engine::Transform>(go->transform().shared_from_this());
  }
};

TEST_F(CameraRigsTest, FollowClampsAndSmooths) {
  auto follow = mainCamera()->gameObject()->addComponent<CameraFollow>();
  follow->leftX = -10;
  follow->rightX = 10;
  follow->lowerZ = -10;
  follow->upperZ = 10;
  frame();
  // The jump takes the target's height; the bounds hold x.
  follow->SetTarget(node("Far", {25, 2, 3}), {0, 5, -4});
  expectNear(follow->transform()->position(), {10, 7, -1});
  EXPECT_EQ(follow->GetOffset(), Vector3(0, 5, -4));

  // Smoothing 5 at 0.1 s closes half the distance each frame; y comes from the offset alone.
  follow->SetTarget(node("Near", {4, 0, 0}), {0, 0, 0});
  follow->transform()->setPosition({0, 0, 0});
  auto target = follow->target.lock();
  target->setPosition({4, 8, 0});
  frame(0.1);
  expectNear(follow->transform()->position(), {2, 0, 0});
  frame(0.1);
  expectNear(follow->transform()->position(), {3, 0, 0});
  frame(0.3);  // t = 1.5, kept at 1
  expectNear(follow->transform()->position(), {4, 0, 0});

  follow->RemoveTarget();
  target->setPosition({-4, 0, 0});
  frame();
  expectNear(follow->transform()->position(), {4, 0, 0});
}

TEST_F(CameraRigsTest, ControllerBoundsTightenWithTheZoom) {
  auto cam = mainCamera();
  cam->orthographic = true;
  auto controller = cam->gameObject()->addComponent<CameraController>();
  controller->camera = cam;
  struct Case {
    float size;
    engine::Vector2 zoomMiniMini;
    Vector3 asked, expected;
  };
  const Case cases[] = {
      {15, {-5, -5}, {9, -9, 3}, {5, -5, 3}},
      {15, {-2, -2}, {9, -9, 3}, {5, -5, 3}},  // the widest zoom ignores the close bounds
      {1, {-2, -2}, {9, -9, 3}, {2, -2, 3}},
      {8, {-2, -2}, {9, 1, 0}, {3.5f, 1, 0}},  // halfway: k = 0.5
  };
  for (const Case& c : cases) {
    controller->ZoomMiniMiniPos = c.zoomMiniMini;
    controller->SetOrthographicSize(c.size);
    controller->SetPos(c.asked);
    expectNear(cam->transform()->position(), c.expected);
  }
  // Move drags the world: the camera goes the other way, inside the bounds.
  controller->SetPos({0, 0, 0});
  controller->Move({1, -0.5f, 0});
  expectNear(cam->transform()->position(), {-1, 0.5f, 0});
  controller->isCamp = false;
  controller->SetPos({40, 40, 0});
  expectNear(cam->transform()->position(), {40, 40, 0});
  EXPECT_FLOAT_EQ(CameraController::DeltaSqrtLen(1, 2, 3), 14);
  EXPECT_FLOAT_EQ(controller->getDelataSqrtLen(), 0);
}

TEST_F(CameraRigsTest, ControllerEasesBackAfterAWidePinch) {
  auto cam = mainCamera();
  cam->orthographic = true;
  auto controller = cam->gameObject()->addComponent<CameraController>();
  controller->camera = cam;
  controller->isCamp = false;
  CameraGestures now;
  CameraController::setGestureSource([&now] { return now; });

  struct Case {
    float pinchedTo;
    bool eases;
  };
  for (const Case c : {Case{12, true}, Case{8, false}}) {
    controller->SetOrthographicSize(4);
    controller->SetPos({1, 1, 0});
    now = {false, 2, {0, 0, 0}, 1};
    frame();  // the fingers land: the place is remembered
    now.pinchRatio = c.pinchedTo / 4;
    now.worldDelta = {-3, 0, 0};
    frame();  // pinch and pan
    EXPECT_FLOAT_EQ(cam->orthographicSize, c.pinchedTo);
    expectNear(cam->transform()->position(), {4, 1, 0});
    now = {};
    frame(0.5);  // lifted: half way back, held at the touch's start
    if (c.eases) {
      EXPECT_FLOAT_EQ(cam->orthographicSize, 12 + (5 - 12) * 0.5f);
      expectNear(cam->transform()->position(), {1, 1, 0});
      frame(0.5);
      EXPECT_FLOAT_EQ(cam->orthographicSize, 8.5f + (5 - 8.5f) * 1.0f);
      frame(0.5);
      EXPECT_FLOAT_EQ(cam->orthographicSize, 5);
    } else {
      EXPECT_FLOAT_EQ(cam->orthographicSize, 8);
      expectNear(cam->transform()->position(), {4, 1, 0});
    }
  }

  // A touch over the UI neither pans nor zooms.
  controller->SetOrthographicSize(4);
  controller->SetPos({0, 0, 0});
  now = {true, 1, {2, 2, 0}, 2};
  frame();
  frame();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 4);
  expectNear(cam->transform()->position(), {0, 0, 0});
}

// Fingers replayed through the input reach the controller without a gesture source: at size 5
// on the 800 × 600 screen a pixel is 1/60 of a world unit.
TEST_F(CameraRigsTest, ControllerPansAndZoomsFromReplayedFingers) {
  using K = engine::InputEvent::Kind;
  engine::Input::reset();
  engine::FingerManager::reset();
  auto cam = mainCamera();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  auto controller = cam->gameObject()->addComponent<CameraController>();
  auto at = [](K kind, float x, float y, int finger, long long frame) {
    engine::InputEvent e;
    e.kind = kind;
    e.pointerId = finger;
    e.position = {x, y};
    e.frame = frame;
    engine::Input::inject(e);
  };
  auto until = [](long long frame) {
    while (engine::Time::frameCount() < frame) CameraRigsTest::frame();
  };
  // A drag of 60 px right, then 120 px down: the world follows the finger.
  at(K::TouchDown, 400, 300, 0, 2);
  at(K::TouchMove, 460, 300, 0, 3);
  at(K::TouchMove, 460, 180, 0, 4);
  at(K::TouchUp, 460, 180, 0, 5);
  until(3);
  expectNear(cam->transform()->position(), {-1, 0, 0});
  until(6);
  expectNear(cam->transform()->position(), {-1, 2, 0});
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5);

  // Two fingers 200 px apart pinch to 100 (the size doubles), then spread to 400 (a quarter);
  // their centre stays, so the camera does.
  at(K::TouchDown, 300, 300, 0, 7);
  at(K::TouchDown, 500, 300, 1, 7);
  at(K::TouchMove, 350, 300, 0, 8);
  at(K::TouchMove, 450, 300, 1, 8);
  until(8);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 10);
  at(K::TouchMove, 200, 300, 0, 9);
  at(K::TouchMove, 600, 300, 1, 9);
  at(K::TouchUp, 200, 300, 0, 10);
  at(K::TouchUp, 600, 300, 1, 10);
  until(11);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 2.5f);
  expectNear(cam->transform()->position(), {-1, 2, 0});
  EXPECT_EQ(controller->lastFingersCount, 0);

  // A drag that starts on the UI neither pans nor zooms.
  engine::registerUiComponents();
  engine::GameObject::create("EventSystem")->addComponent<engine::EventSystem>();
  auto canvas = engine::GameObject::create("Canvas");
  canvas->addComponent<engine::Canvas>();
  canvas->addComponent<engine::GraphicRaycaster>();
  auto blocker = engine::GameObject::create("Blocker");
  blocker->transform().setParent(&canvas->transform(), false);
  auto rect = engine::RectTransform::of(*blocker);
  rect->setAnchorMin({0, 0});  // the whole screen
  rect->setAnchorMax({1, 1});
  rect->setSizeDelta({0, 0});
  blocker->addComponent<engine::Image>();
  at(K::TouchDown, 400, 300, 0, 12);
  at(K::TouchMove, 460, 300, 0, 13);
  at(K::TouchUp, 460, 300, 0, 14);
  until(15);
  expectNear(cam->transform()->position(), {-1, 2, 0});
  engine::Input::reset();
  engine::FingerManager::reset();
}

TEST_F(CameraRigsTest, ViewCheckSeesOnlyBoxesInFront) {
  auto cam = mainCamera();  // at the origin looking along +z
  struct Case {
    Vector3 at;
    bool seen;
  };
  const Case cases[] = {
      {{0, 0, 10}, true},
      {{0, 0, -10}, false},  // behind: x and y map inside the viewport, z < 0
      {{100, 0, 10}, false},
      {{8, 0, 10}, true},  // the centre is off screen, a corner is not
  };
  for (const Case& c : cases) {
    auto go = GameObject::create("Box");
    go->transform().setPosition(c.at);
    auto check = go->addComponent<CameraViewCheck>();
    frame();
    EXPECT_EQ(check->gameObjectView(), c.seen) << c.at.x << " " << c.at.z;
    if (c.at.z < 0) {
      // The behind case really does land inside the viewport on x and y.
      EXPECT_NEAR(check->viewportCorners[0].x, 0.5f, 0.1f);
      EXPECT_LT(check->viewportCorners[0].z, 0);
    }
  }
}

TEST_F(CameraRigsTest, BillboardFacesAwayFromTheCameraForward) {
  auto cam = mainCamera();
  cam->transform()->setEulerAngles({0, 90, 0});
  auto board = GameObject::create("Board")->addComponent<CameraFacingBillboard>();
  frame();
  expectNear(board->transform()->forward(), -cam->transform()->forward());
  expectNear(board->transform()->up(), cam->transform()->up());
}

TEST_F(CameraRigsTest, MirrorFlipsTheProjectionAndTheCullingWhileItRenders) {
  auto cam = mainCamera();
  cam->gameObject()->addComponent<MirrorCamera>();
  auto plain = GameObject::create("Plain")->addComponent<Camera>();
  plain->depth = 1;
  plain->orthographic = cam->orthographic;
  frame();
  // The plain camera has the same settings: its matrix is the automatic one.
  const auto expected =
      plain->projectionMatrix() * glm::scale(engine::Matrix4x4(1.0f), Vector3(-1, 1, 1));
  EXPECT_EQ(cam->projectionMatrix(), expected);
  // A point right of centre lands left of centre.
  EXPECT_LT(cam->worldToScreenPoint({1, 0, 10}).x, 400);
  const auto& pass = engine::RenderPass::lastFrame();
  ASSERT_EQ(pass.size(), 2u);
  EXPECT_TRUE(pass[0].invertCulling);
  EXPECT_FALSE(pass[1].invertCulling);
  // Every frame starts from the automatic matrix: no flip of the flip.
  frame();
  EXPECT_EQ(cam->projectionMatrix(), expected);
}

}  // namespace
