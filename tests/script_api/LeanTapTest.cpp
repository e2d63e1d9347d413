/*
 * Injects touches into the engine and checks that LeanTapWaper hands its listeners a world point
 * at a chosen distance from the main camera, along with the screen point. A listener is attached
 * to the tap component on the object named "LeanTap", so that object has to exist first. SetUp and
 * TearDown clear the input, finger and engine state that outlives a single test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/camera/Camera.h"
#include "engine/gesture/FingerManager.h"
#include "engine/gesture/FingerTap.h"
#include "engine/input/Input.h"
#include "engine/ui/UiComponents.h"
#include "script_api/LeanTapWaper.h"

namespace {

using engine::Input;
using engine::Vector2;
using engine::Vector3;
using K = engine::InputEvent::Kind;

class LeanTapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::registerUiComponents();
    Input::reset();
    engine::FingerManager::reset();
    auto cam = engine::GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>()->fieldOfView = 90;
    // Off the origin on each axis, so a world point computed without the camera's position would
    // not match.
    cam->transform().setPosition({1, 2, 3});
  }
  void TearDown() override {
    // The wrapper keeps its tap component in static state; clearing it stops the next test from
    // meeting one from this engine.
    LeanTapWaper::_leanFingerTap().reset();
    Input::reset();
    engine::FingerManager::reset();
    engine::Engine::reset();
  }
  static void frame() { engine::Engine::instance().step(0.05); }
  // Press and release go into separate frames of 0.05 s, and one more frame runs before the caller
  // looks at the result.
  static void tap(float x, float y) {
    engine::InputEvent e;
    e.kind = K::TouchDown;
    e.position = {x, y};
    Input::inject(e);
    frame();
    e.kind = K::TouchUp;
    Input::inject(e);
    frame();
    frame();
  }
};

TEST_F(LeanTapTest, TapsBecomeWorldPointsAtTheGivenDistance) {
  std::vector<Vector3> worlds;
  std::vector<Vector2> screens;
  // This listener also writes to worlds. It is dropped for want of a tap object, otherwise the
  // single tap below would record two points.
  LeanTapWaper::Add_Tap_Listener([&](Vector3 w, Vector2) { worlds.push_back(w); }, 10);
  EXPECT_EQ(LeanTapWaper::Get_Finger_Tap(false), nullptr);  // no "LeanTap" object yet

  engine::GameObject::create("LeanTap")->addComponent<engine::FingerTap>();
  LeanTapWaper::Add_Tap_Listener([&](Vector3, Vector2) {}, 0);  // a distance of 0: nothing
  EXPECT_EQ(LeanTapWaper::Get_Finger_Tap(true)->onTap.listenerCount(), 0u);
  LeanTapWaper::Add_Tap_Listener(
      [&](Vector3 w, Vector2 s) {
        worlds.push_back(w);
        screens.push_back(s);
      },
      10);
  tap(667, 375);
  ASSERT_EQ(worlds.size(), 1u);
  EXPECT_NEAR(worlds[0].x, 1, 1e-4);  // the screen centre, 10 in front of the camera
  EXPECT_NEAR(worlds[0].y, 2, 1e-4);
  // The camera stands at z = 3 and looks along positive z, so a distance of 10 gives 13.
  EXPECT_NEAR(worlds[0].z, 13, 1e-4);
  EXPECT_EQ(screens[0], Vector2(667, 375));

  LeanTapWaper::Remove_Tap_listeners();
  // Ten frames put half a second between the two taps.
  for (int i = 0; i < 10; ++i) frame();
  tap(667, 375);
  EXPECT_EQ(worlds.size(), 1u);
}

}  // namespace
