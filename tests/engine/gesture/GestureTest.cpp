/*
 * Drives touch gestures through the engine one fixed step at a time and checks what the finger
 * layer makes of them. A test queues touch events and steps frames, then reads the result from
 * FingerManager, a FingerTap listener or a GestureSelectable. Queued touches take effect only in a
 * later step, so the number of frames between down and up is what sets a finger's age. Engine,
 * Input and FingerManager keep static state, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/Camera.h"
#include "engine/gesture/FingerManager.h"
#include "engine/gesture/FingerTap.h"
#include "engine/gesture/GestureSelectable.h"
#include "engine/input/Input.h"
#include "engine/ui/UiComponents.h"

namespace {

using engine::Finger;
using engine::FingerManager;
using engine::Input;
using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;
using K = engine::InputEvent::Kind;

class GestureTest : public ::testing::Test {
 protected:
  // The engine is rebuilt first, then put in deterministic mode so that time advances by the step
  // it is given. Input and FingerManager are static and outlive a test, so without their resets a
  // finger left down by one test would show up in the next.
  void SetUp() override {
    engine::Engine::reset();
    engine::Engine::instance().setDeterministic(true);
    engine::registerUiComponents();
    Input::reset();
    FingerManager::reset();
  }
  void TearDown() override {
    Input::reset();
    FingerManager::reset();
    engine::Engine::reset();
  }
  // At 0.05 s a step, four frames make 0.2 s; the ages and hold times expected below are built on
  // this value.
  static void frame() { engine::Engine::instance().step(0.05); }
  // Queues the event only; the finger changes when frame() is next called.
  static void touch(K kind, float x, float y, int id = 0) {
    InputEvent e;
    e.kind = kind;
    e.pointerId = id;
    e.position = {x, y};
    Input::inject(e);
  }
};

TEST_F(GestureTest, TapsAreShortAndStillAndCountUp) {
  auto tapper = engine::GameObject::create("LeanTap")->addComponent<engine::FingerTap>();
  std::vector<int> taps;
  std::vector<Vector2> where;
  // The listener captures the local vectors by reference, so no frame may run with this tapper
  // once they are gone.
  tapper->onTap.addListener([&](const Finger& f) {
    taps.push_back(f.tapCount);
    where.push_back(f.screenPosition);
  });
  struct Case {
    const char* name;
    int heldFrames;  // 0.05 s each
    float moveX;
    bool taps;
  };
  // The down applies in the first frame and the up heldFrames later: 2 frames give 0.1 s, 3 give
  // 0.15 s and 6 give 0.3 s, which is past the limit.
  for (const auto& c : std::vector<Case>{{"quick", 2, 0, true},
                                         {"held past 0.2 s", 6, 0, false},
                                         {"moved 60 px", 2, 60, false},
                                         {"moved a little", 3, 20, true}}) {
    taps.clear();
    touch(K::TouchDown, 100, 100);
    frame();
    for (int i = 1; i < c.heldFrames; ++i) frame();
    // The movement arrives with the up itself, without a TouchMove before it, so the tap check has
    // to count the final position too.
    touch(K::TouchUp, 100 + c.moveX, 100);
    frame();
    frame();
    EXPECT_EQ(taps.size(), c.taps ? 1u : 0u) << c.name;
    for (int i = 0; i < 10; ++i) frame();  // no double taps between cases
  }
  // Two quick taps in a row: the second counts 2; requiredTapCount 2 keeps only it.
  taps.clear();
  tapper->requiredTapCount = 2;
  for (int i = 0; i < 2; ++i) {
    touch(K::TouchDown, 300, 200);
    frame();
    touch(K::TouchUp, 300, 200);
    frame();
    frame();
  }
  // The first tap has count 1 and is not reported, so a single entry of 2 is left.
  EXPECT_EQ(taps, (std::vector<int>{2}));
  EXPECT_EQ(where.back(), Vector2(300, 200));
}

TEST_F(GestureTest, FingersFollowEveryFrameWhetherReadOrNot) {
  touch(K::TouchDown, 100, 100);
  frame();
  ASSERT_EQ(FingerManager::getFingers().size(), 1u);
  // Up and down again while nothing reads the fingers: the finger read next is the new one.
  touch(K::TouchUp, 100, 100);
  // Six frames pass between the up and the next down, 0.3 s in which nothing asks for the fingers.
  frame();
  for (int i = 0; i < 5; ++i) frame();
  touch(K::TouchDown, 400, 300);
  frame();
  frame();
  frame();
  const auto fingers = FingerManager::getFingers();
  ASSERT_EQ(fingers.size(), 1u);
  EXPECT_EQ(fingers[0].startScreenPosition, Vector2(400, 300));
  // The finger has age 0 in the frame that takes the down, and two more frames follow: 2 × 0.05 =
  // 0.1 s.
  EXPECT_NEAR(fingers[0].age, 2 * 0.05, 1e-9);
  EXPECT_FALSE(fingers[0].tap);
}

TEST_F(GestureTest, PinchRatioAndScreenDeltaOfTwoFingers) {
  touch(K::TouchDown, 100, 100, 0);
  touch(K::TouchDown, 200, 100, 1);
  frame();
  EXPECT_EQ(FingerManager::getFingers().size(), 2u);
  EXPECT_FLOAT_EQ(FingerManager::getPinchRatio(FingerManager::getFingers()), 1);
  // Spread from 100 px apart to 200 px apart and move the centre up by 10.
  touch(K::TouchMove, 50, 110, 0);
  // Both moves are queued before one step, so they count as a single change: the ratio is old
  // spread over new, 100 / 200 = 0.5, and the scale is its inverse, 2. The centre goes from (150,
  // 100) to (150, 110).
  touch(K::TouchMove, 250, 110, 1);
  frame();
  const auto fingers = FingerManager::getFingers();
  EXPECT_FLOAT_EQ(FingerManager::getPinchRatio(fingers), 0.5f);
  EXPECT_FLOAT_EQ(FingerManager::getPinchScale(fingers), 2);
  EXPECT_EQ(FingerManager::getScreenDelta(fingers), Vector2(0, 10));
  EXPECT_EQ(FingerManager::getScreenCenter(fingers), Vector2(150, 110));
  EXPECT_EQ(fingers[0].screenDelta(), Vector2(-50, 10));
  // One finger: no pinch.
  touch(K::TouchUp, 250, 110, 1);
  frame();
  // With one finger left there is no spread to compare, and the ratio falls back to the neutral 1.
  EXPECT_FLOAT_EQ(FingerManager::getPinchRatio(FingerManager::getFingers()), 1);
  EXPECT_TRUE(FingerManager::getFingers().size() == 1);
}

TEST_F(GestureTest, WorldPositionsInFrontOfTheCamera) {
  auto camGo = engine::GameObject::create("Main Camera");
  camGo->setTag("MainCamera");
  auto cam = camGo->addComponent<engine::Camera>();
  cam->fieldOfView = 90;  // half-height = distance
  camGo->transform().setPosition({1, 2, 3});
  Finger f;
  // The default screen is 1334 × 750: the centre, then the top-right corner.
  f.screenPosition = {667, 375};
  Vector3 w = f.getWorldPosition(10);
  EXPECT_NEAR(w.x, 1, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  // The camera at z = 3 looks along +z, so a distance of 10 ends at z = 13.
  EXPECT_NEAR(w.z, 13, 1e-4);
  f.screenPosition = {1334, 750};
  w = f.getWorldPosition(10, cam.get());
  // At distance 10 the half-height is 10 and the half-width 10 × 1334 / 750, about 17.79; adding
  // the camera's (1, 2) gives x of about 18.79 and y = 12.
  EXPECT_NEAR(w.x, 1 + 10 * 1334.f / 750.f, 1e-3);
  EXPECT_NEAR(w.y, 12, 1e-3);
  // Turned half round about y, the camera looks down -z.
  camGo->transform().setEulerAngles({0, 180, 0});
  f.screenPosition = {667, 375};
  w = f.getWorldPosition(10);
  EXPECT_NEAR(w.z, -7, 1e-3);
  cam->orthographic = true;
  cam->orthographicSize = 5;
  f.screenPosition = {667, 750};
  // In orthographic mode the top edge lies orthographicSize above the camera whatever the
  // distance: 2 + 5 = 7. The half turn about y leaves the height alone.
  EXPECT_NEAR(f.getWorldPosition(10).y, 7, 1e-3);
}

TEST_F(GestureTest, SelectablesSelectOneAtATime) {
  auto a = engine::GameObject::create("A")->addComponent<engine::GestureSelectable>();
  auto b = engine::GameObject::create("B")->addComponent<engine::GestureSelectable>();
  std::vector<const char*> log;
  a->onSelect.addListener([&](const Finger&) { log.push_back("A select"); });
  a->onDeselect.addListener([&] { log.push_back("A deselect"); });
  b->onSelect.addListener([&](const Finger&) { log.push_back("B select"); });
  a->select();
  b->select();
  EXPECT_FALSE(a->isSelected());
  EXPECT_TRUE(b->isSelected());
  EXPECT_EQ(engine::GestureSelectable::selected(),
            std::vector<engine::GestureSelectable*>{b.get()});
  // The old selection is told before the new one, so A's deselect comes ahead of B's select.
  EXPECT_EQ(log, (std::vector<const char*>{"A select", "A deselect", "B select"}));

  // Selected by a finger with deselectOnUp: lifting the finger deselects it.
  b->deselectOnUp = true;
  touch(K::TouchDown, 10, 10);
  frame();
  // The finger exists only after the frame above has applied the down; front() needs a list that
  // is not empty.
  b->select(FingerManager::fingers().front());
  frame();
  EXPECT_TRUE(b->isSelected());
  touch(K::TouchUp, 10, 10);
  frame();
  frame();
  EXPECT_FALSE(b->isSelected());
}

}  // namespace
