#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/ScrollSnap.h"
#include "ui/ScrollWaper.h"
#include "ui/WidgetComponents.h"

namespace {

using engine::Input;
using K = engine::InputEvent::Kind;
constexpr float kCx = 667, kCy = 375;

// A horizontal 300 x 100 view in the middle of the screen whose content holds five 100-wide
// pages side by side, with a snap scroller on the view.
class ScrollSnapTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    registerWidgetComponents();
    Input::reset();
    engine::GameObject::create("EventSystem")->addComponent<engine::EventSystem>();
    auto root = canvas();
    root->addComponent<engine::GraphicRaycaster>();
    view = rect("View", *root, {.size = {300, 100}});
    view->addComponent<engine::Image>();
    auto scroll = view->addComponent<engine::ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    auto c =
        rect("Content", *view, {.pivot = {0, 0.5f}, .position = {-330, 0}, .size = {500, 100}});
    content = c->getComponent<engine::RectTransform>();
    scroll->content = content;
    for (int i = 0; i < 5; ++i)
      pages.push_back(rect("Page" + std::to_string(i), *c,
                           {.anchorMin = {0, 0.5f},
                            .anchorMax = {0, 0.5f},
                            .position = {50.0f + 100.0f * static_cast<float>(i), 0},
                            .size = {100, 100}}));
    snap = view->addComponent<ScrollSnap>();
    ScrollWaper::Set_Listener_OnSnap(*view, [this](std::int32_t i) { snapped.push_back(i); });
  }
  void TearDown() override {
    Input::reset();
    UiTest::TearDown();
  }
  static void inject(K kind, float x, float y = kCy) {
    engine::InputEvent e;
    e.kind = kind;
    e.position = {x, y};
    Input::inject(e);
  }
  // A drag of `dx` pixels in three frames, then the finger lifts, then 0.5 s of frames.
  void drag(float dx) {
    inject(K::TouchDown, kCx);
    frame();
    for (int i = 1; i <= 3; ++i) {
      inject(K::TouchMove, kCx + dx * static_cast<float>(i) / 3);
      frame();
    }
    inject(K::TouchUp, kCx + dx);
    for (int i = 0; i < 15; ++i) frame();
  }
  float pageX(int i) { return pages[static_cast<std::size_t>(i)]->transform().position().x; }

  std::shared_ptr<engine::GameObject> view;
  std::shared_ptr<engine::RectTransform> content;
  std::vector<std::shared_ptr<engine::GameObject>> pages;
  std::shared_ptr<ScrollSnap> snap;
  std::vector<std::int32_t> snapped;
};

TEST_F(ScrollSnapTest, ADragSnapsToTheNextPageAndTellsTheListeners) {
  frame();
  frame();  // Initial, one frame after start
  ASSERT_TRUE(snap->_initial);
  EXPECT_EQ(snap->index(), 0);
  EXPECT_NEAR(pageX(0), kCx, 1e-3);  // placed at once, without listener calls
  EXPECT_TRUE(snapped.empty());
  frame();  // the children are scaled in the next update
  EXPECT_FLOAT_EQ(pages[0]->transform().localScale().x, 1);
  EXPECT_NEAR(pages[1]->transform().localScale().x, 0.8, 1e-5);  // one spacing away

  drag(-50);  // a short drag left, 33 px past the drag threshold: the next page
  EXPECT_EQ(snap->index(), 1);
  EXPECT_NEAR(pageX(1), kCx, 1e-3);
  EXPECT_EQ(snapped, (std::vector<std::int32_t>{1}));

  drag(50);  // right, beyond the threshold: back one page
  EXPECT_EQ(snap->index(), 0);
  EXPECT_NEAR(pageX(0), kCx, 1e-3);
  EXPECT_EQ(snapped, (std::vector<std::int32_t>{1, 0}));
}

TEST_F(ScrollSnapTest, SnapsClampToTheActivePagesAndScaleByDistance) {
  snap->SnapTo(4);  // before Initial: stored, shown without a tween
  frame();
  frame();
  EXPECT_EQ(snap->index(), 4);
  EXPECT_NEAR(pageX(4), kCx, 1e-3);
  pages[4]->setActive(false);
  ScrollWaper::Set_Scroll_Snap(*view, 9);
  for (int i = 0; i < 15; ++i) frame();
  EXPECT_EQ(snap->index(), 3);
  EXPECT_NEAR(pageX(3), kCx, 1e-3);
  EXPECT_EQ(snapped, (std::vector<std::int32_t>{3}));

  // Half a spacing from the centre: 0.9.
  content->setAnchoredPosition(content->anchoredPosition() + engine::Vector2(50, 0));
  frame();
  EXPECT_NEAR(pages[3]->transform().localScale().x, 0.9, 1e-4);
  EXPECT_NEAR(pages[2]->transform().localScale().x, 0.9, 1e-4);
  EXPECT_NEAR(pages[0]->transform().localScale().x, 0.8, 1e-4);

  // One active page: scrolling off, shown at full size.
  for (int i = 0; i < 3; ++i) pages[static_cast<std::size_t>(i)]->setActive(false);
  pages[0]->setActive(true);
  pages[3]->setActive(false);
  frame();
  EXPECT_FALSE(view->getComponent<engine::ScrollRect>()->enabled());
  pages[1]->setActive(true);
  frame();
  EXPECT_TRUE(view->getComponent<engine::ScrollRect>()->enabled());
}

TEST_F(ScrollSnapTest, ListenerHandlesArePositions) {
  std::vector<std::string> calls;
  std::int32_t handle = 1;  // the fixture's own listener
  for (const char* name : {"a", "b", "c"})
    EXPECT_EQ(snap->AddSnapListener([&calls, name](std::int32_t) { calls.push_back(name); }),
              ++handle);
  snap->RemoveSnapListener(2);  // the first "a" after the fixture's own listener
  snap->ExtrudeSnapCB();
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "c"}));
  ScrollWaper::Remove_listener_OnSnap(*view, 0);
  calls.clear();
  snap->ExtrudeSnapCB();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ScrollWaper::Set_Listener_OnSnap(*pages[0], [](std::int32_t) {}), 0);
}

}  // namespace
