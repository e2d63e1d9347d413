/*
 * Checks how a camera turns world points into screen pixels and viewport fractions and back, and
 * how the main camera is chosen. The tests build cameras on an 800 by 600 screen, change their
 * fields or transform, and read the next conversion at once, so a setting has to count without a
 * frame in between. Screen y grows upward, the viewport runs from 0 to 1 across the picture, and z
 * in both is the distance in front of the camera in world units. Only destroying an object needs
 * frame() before its result is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/EngineFixture.h"

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

namespace {

class CameraTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The pixel values in the tests follow from this size: centre (400, 300), aspect 4:3. It comes
    // after the base SetUp so that it applies to the engine state the test runs with.
    engine::Application::configure({{"screen", {{"width", 800}, {"height", 600}}}});
  }
  static std::shared_ptr<Camera> makeCamera(const char* name = "Cam") {
    auto go = GameObject::create(name);
    return go->addComponent<Camera>();
  }
};

// Compares axis by axis with non-fatal checks, so one wrong point reports every axis that is off.
void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, PerspectiveMapsTheFrustumEdgesToTheScreenEdges) {
  auto cam = makeCamera();
  // At depth 10 the half-height of the view is 10 * 0.577 = 5.77 and the half-width is 5.77 * 4/3
  // = 7.70, which is where the next points are put.
  const float t = std::tan(glm::radians(30.0f));  // half of the 60 degree field of view
  const float aspect = 800.0f / 600.0f;
  EXPECT_FLOAT_EQ(cam->aspect(), aspect);
  expectNear(cam->worldToScreenPoint({0, 0, 10}), {400, 300, 10});
  expectNear(cam->worldToScreenPoint({0, 10 * t, 10}), {400, 600, 10});
  expectNear(cam->worldToScreenPoint({10 * t * aspect, 0, 10}), {800, 300, 10});
  // Left-handed: +x is to the right of the picture, +z in front.
  EXPECT_GT(cam->worldToScreenPoint({1, 0, 5}).x, 400);
  // The sign of z is how a caller can tell that a point lies behind the camera.
  EXPECT_LT(cam->worldToViewportPoint({0, 0, -4}).z, 0) << "behind the camera";
  expectNear(cam->worldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10});
}

TEST_F(CameraTest, FollowsItsTransformButNotItsScale) {
  auto cam = makeCamera();
  engine::Transform& t = *cam->transform();
  t.setPosition({5, 2, 0});
  t.setEulerAngles({0, 90, 0});  // looking down +x
  t.setLocalScale({3, 3, 3});
  // From x = 5, the point at x = 15 is 10 ahead. If the scale of 3 counted, the depth would come
  // out different from 10.
  expectNear(cam->worldToScreenPoint({15, 2, 0}), {400, 300, 10});
  // Looking down +x with y up, +z world is to the camera's left.
  EXPECT_LT(cam->worldToScreenPoint({15, 2, 1}).x, 400);
  // The ray starts on the near plane, not at the camera: 5 + 0.3 = 5.3 along x.
  const engine::Ray ray = cam->screenPointToRay({400, 300, 0});
  expectNear(ray.origin, {5.3f, 2, 0});
  expectNear(ray.direction, {1, 0, 0});
}

TEST_F(CameraTest, ScreenAndWorldConversionsRoundTrip) {
  auto cam = makeCamera();
  cam->transform()->setPosition({1, 2, -3});
  cam->transform()->setEulerAngles({20, -35, 5});
  const std::vector<Vector3> points = {{0, 0, 0}, {4, -2, 7}, {-3, 5, 20}, {1, 2, 0}};
  // The same camera is switched between projections, so nothing from the perspective pass may
  // linger in the orthographic one.
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    for (const Vector3& p : points) {
      SCOPED_TRACE(testing::Message() << "ortho " << ortho << " point " << p.x << "," << p.y);
      const Vector3 screen = cam->worldToScreenPoint(p);
      // The z from worldToScreenPoint has to be passed back in, since a pixel alone names a whole
      // line of world points. The tolerance is doubled for the rounding of two conversions.
      expectNear(cam->screenToWorldPoint(screen), p, 2e-3f);
      const Vector3 viewport = cam->worldToViewportPoint(p);
      expectNear(cam->viewportToWorldPoint(viewport), p, 2e-3f);
      expectNear(cam->screenToViewportPoint(screen), viewport);
      // The ray through the point's pixel passes through the point.
      const engine::Ray ray = cam->screenPointToRay(screen);
      // The cross product of parallel vectors is zero. toPoint is not normalised, so the error
      // grows with distance, hence the wider tolerance.
      const Vector3 toPoint = p - ray.origin;
      expectNear(glm::cross(ray.direction, toPoint), {0, 0, 0}, 5e-3f);
    }
  }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
  auto cam = makeCamera();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  const float aspect = 800.0f / 600.0f;
  // The half-width is 5 * 4/3 = 6.67, so these are opposite corners of the view. Depths 3 and 50
  // differ to show that distance does not shrink the picture.
  expectNear(cam->worldToScreenPoint({5 * aspect, 5, 3}), {800, 600, 3});
  expectNear(cam->worldToScreenPoint({-5 * aspect, -5, 50}), {0, 0, 50});
  // Orthographic rays are parallel: the pixel moves the origin, here to the top-left corner of the
  // near plane, and leaves the direction alone.
  const engine::Ray ray = cam->screenPointToRay({0, 600, 0});
  expectNear(ray.direction, {0, 0, 1});
  expectNear(ray.origin, {-5 * aspect, 5, 0.3f});
}

TEST_F(CameraTest, ViewportRectAndTargetTextureSetThePixelRect) {
  auto cam = makeCamera();
  // The right half of the screen covers x from 400 to 800, so its centre is pixel 600. Screen
  // points stay relative to the whole target, not to the rect.
  cam->rect = {0.5f, 0, 0.5f, 1};
  EXPECT_EQ(cam->pixelRect(), (engine::Rect{400, 0, 400, 600}));
  EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 600.0f);
  expectNear(cam->worldToScreenPoint({0, 0, 10}), {600, 300, 10});
  // Unclipped this would be x 600 to 1400 and y -300 to 300; cutting it to 800 by 600 leaves 200
  // by 300 pixels.
  cam->rect = {0.75f, -0.5f, 1, 1};  // clipped to the target
  EXPECT_EQ(cam->pixelRect(), (engine::Rect{600, 0, 200, 300}));
  cam->rect = {0, 0, 1, 1};
  // With a texture set, pixel sizes come from it and no longer from the screen, so the centre
  // moves to (128, 64).
  cam->targetTexture = std::make_shared<engine::RenderTexture>(256, 128, 16);
  EXPECT_EQ(cam->pixelWidth(), 256);
  EXPECT_EQ(cam->pixelHeight(), 128);
  expectNear(cam->worldToScreenPoint({0, 0, 10}), {128, 64, 10});
}

TEST_F(CameraTest, SetMatricesOverrideUntilReset) {
  auto cam = makeCamera();
  const Vector3 p{2, 1, 10};
  const Vector3 plain = cam->worldToScreenPoint(p);
  // A mirrored projection flips the picture left to right.
  cam->setProjectionMatrix(cam->projectionMatrix() * glm::scale(glm::mat4(1), Vector3(-1, 1, 1)));
  EXPECT_TRUE(cam->hasCustomProjection());
  const Vector3 mirrored = cam->worldToScreenPoint(p);
  // With half-width 7.70 at depth 10, x = 2 lands about 104 pixels right of centre, at 504; the
  // mirror puts it at 296.
  EXPECT_NEAR(mirrored.x, 800 - plain.x, 1e-3f);
  EXPECT_NEAR(mirrored.y, plain.y, 1e-3f);
  cam->fieldOfView = 90;  // a set matrix ignores the settings
  EXPECT_NEAR(cam->worldToScreenPoint(p).x, mirrored.x, 1e-3f);
  // The reset picks up the field of view set meanwhile: at 90 degrees the half-width is 13.3, so
  // the point is now 60 pixels from the centre instead of 104.
  cam->resetProjectionMatrix();
  EXPECT_LT(std::abs(cam->worldToScreenPoint(p).x - 400), std::abs(plain.x - 400)) << "wider view";

  // The right-hand matrix acts first: it flips z, because view space looks down -z, and the
  // translation then puts the world origin at -20, a depth of 20.
  cam->setWorldToCameraMatrix(glm::translate(glm::mat4(1), Vector3(0, 0, -20)) *
                              glm::scale(glm::mat4(1), Vector3(1, 1, -1)));
  EXPECT_NEAR(cam->worldToViewportPoint({0, 0, 0}).z, 20, 1e-4f);
  cam->resetWorldToCameraMatrix();
  EXPECT_NEAR(cam->worldToViewportPoint({0, 0, 0}).z, 0, 1e-4f);
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  auto other = makeCamera("Other");
  EXPECT_EQ(Camera::main(), nullptr);
  auto main = makeCamera("Main");
  main->gameObject()->setTag("MainCamera");
  EXPECT_EQ(Camera::main(), main.get());
  main->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  main->setEnabled(true);
  main->gameObject()->setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  main->gameObject()->setActive(true);
  EXPECT_EQ(Camera::main(), main.get());

  // The lower depth comes first in the list, although this camera was created second.
  other->depth = 5;
  main->depth = -1;
  const auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], main.get());
  // The test still holds a pointer to the camera, so it must leave the lists because its object
  // was destroyed, not because the last reference went.
  engine::destroy(*main->gameObject());
  frame();
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(CameraTest, BatchConversionMatchesSinglePoints) {
  auto cam = makeCamera();
  cam->transform()->setPosition({0, 3, -10});
  cam->transform()->setEulerAngles({15, 10, 0});
  std::vector<Vector3> in = {{0, 0, 0}, {5, 1, 4}, {-7, 2, 30}};
  // Sized beforehand, with one slot for the result of each input point.
  std::vector<Vector3> out(in.size());
  cam->worldToScreenPoints(in, out);
  for (std::size_t i = 0; i < in.size(); ++i) expectNear(out[i], cam->worldToScreenPoint(in[i]));
}

}  // namespace
