#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::Vector2;
using K = engine::InputEvent::Kind;
using uitest::Place;
using uitest::UiTest;

// The screen's centre: (667, 375) on the default 1334 × 750 screen.
constexpr float kCx = 667, kCy = 375;

class WidgetTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Input::reset();
    engine::GameObject::create("EventSystem")->addComponent<engine::EventSystem>();
    root = canvas();
    root->addComponent<engine::GraphicRaycaster>();
  }
  void TearDown() override {
    Input::reset();
    UiTest::TearDown();
  }
  static void inject(K kind, float x = 0, float y = 0, std::string name = {}) {
    InputEvent e;
    e.kind = kind;
    e.position = {x, y};
    e.name = std::move(name);
    Input::inject(e);
  }
  static void tap(float x, float y) {
    inject(K::TouchDown, x, y);
    inject(K::TouchUp, x, y);
    frame();
    frame();
  }
  static void key(const std::string& name) {
    inject(K::KeyDown, 0, 0, name);
    inject(K::KeyUp, 0, 0, name);
    frame();
    frame();
  }
  // A widget of type W with an image to hit, at `p`.
  template <class W>
  std::shared_ptr<W> widget(const std::string& name, Place p = {}) {
    auto go = rect(name, *root, p);
    go->addComponent<engine::Image>();
    return go->addComponent<W>();
  }

  std::shared_ptr<engine::GameObject> root;
};

TEST_F(WidgetTest, ButtonsClickWhenInteractableAndOnSubmit) {
  auto button = widget<engine::Button>("Ok");
  int clicks = 0;
  button->onClick.addListener([&] { ++clicks; });
  tap(kCx, kCy);
  EXPECT_EQ(clicks, 1);
  tap(kCx + 80, kCy);  // outside
  EXPECT_EQ(clicks, 1);
  // Pressed inside, released outside: no click.
  inject(K::TouchDown, kCx, kCy);
  frame();
  inject(K::TouchUp, kCx + 300, kCy);
  frame();
  EXPECT_EQ(clicks, 1);

  button->interactable = false;
  tap(kCx, kCy);
  EXPECT_EQ(clicks, 1);
  button->interactable = true;
  auto group = root->addComponent<engine::CanvasGroup>();
  group->interactable = false;
  tap(kCx, kCy);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->state(), engine::Selectable::State::Disabled);
  group->interactable = true;

  // Selected by a press, then Submit (return) clicks it.
  inject(K::TouchDown, kCx, kCy);
  frame();
  EXPECT_EQ(button->state(), engine::Selectable::State::Pressed);
  EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject().get(),
            button->gameObject());
  inject(K::TouchUp, kCx, kCy);
  frame();
  EXPECT_EQ(clicks, 2);
  key("return");
  EXPECT_EQ(clicks, 3);
}

TEST_F(WidgetTest, TogglesInAGroupKeepOneOn) {
  auto groupGo = rect("Group", *root, Place{.size = {0, 0}});
  auto group = groupGo->addComponent<engine::ToggleGroup>();
  auto a = widget<engine::Toggle>("A", Place{.position = {-100, 0}});
  auto b = widget<engine::Toggle>("B", Place{.position = {100, 0}});
  b->setIsOnWithoutNotify(false);
  a->setGroup(group);
  b->setGroup(group);
  std::vector<std::string> events;
  a->onValueChanged.addListener([&](bool on) { events.push_back(on ? "A on" : "A off"); });
  b->onValueChanged.addListener([&](bool on) { events.push_back(on ? "B on" : "B off"); });
  engine::Toggle* active = nullptr;
  group->onActiveToggleChanged.addListener([&](engine::Toggle* t) { active = t; });

  tap(kCx + 100, kCy);
  EXPECT_EQ(events, (std::vector<std::string>{"A off", "B on"}));
  EXPECT_EQ(active, b.get());
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  tap(kCx + 100, kCy);  // the only one on stays on
  EXPECT_TRUE(b->isOn());
  EXPECT_EQ(events.size(), 2u);

  group->allowSwitchOff = true;
  tap(kCx + 100, kCy);
  EXPECT_FALSE(b->isOn());
  EXPECT_FALSE(group->anyTogglesOn());
  EXPECT_EQ(active, nullptr);

  // Without a group a toggle just flips.
  auto c = widget<engine::Toggle>("C", Place{.position = {0, 200}});
  int flips = 0;
  c->onValueChanged.addListener([&](bool) { ++flips; });
  tap(kCx, kCy + 200);
  tap(kCx, kCy + 200);
  EXPECT_EQ(flips, 2);
  EXPECT_TRUE(c->isOn());
}

TEST_F(WidgetTest, SlidersFollowThePointerAndMoveTheirFill) {
  // 200 wide, from x = 567 to 767.
  auto slider = widget<engine::Slider>("Volume", Place{.size = {200, 20}});
  auto fill = rect("Fill", *slider->gameObject(), Place{});
  slider->fillRect = engine::RectTransform::of(*fill);
  std::vector<float> values;
  slider->onValueChanged.addListener([&](float v) { values.push_back(v); });

  inject(K::TouchDown, kCx + 50, kCy);
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_FLOAT_EQ(rt(*fill).anchorMax().x, 0.75f);
  EXPECT_FLOAT_EQ(rt(*fill).anchorMin().x, 0);
  inject(K::TouchMove, kCx - 60, kCy + 30);  // a drag starts at once, off the slider too
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 0.2f);
  inject(K::TouchMove, kCx - 500, kCy);
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 0);
  inject(K::TouchUp, kCx - 500, kCy);
  frame();
  EXPECT_EQ(values, (std::vector<float>{0.75f, 0.2f, 0}));

  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  slider->direction = engine::Slider::Direction::RightToLeft;
  tap(kCx + 50, kCy);                   // a quarter from the right end
  EXPECT_FLOAT_EQ(slider->value(), 3);  // 2.5 rounds up
  slider->setValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->value(), 3);
}

TEST_F(WidgetTest, InputFieldsEditSubmitAndRestore) {
  auto field = widget<engine::InputField>("Name", Place{.size = {300, 40}});
  auto label = rect("Label", *field->gameObject(), Place{})->addComponent<engine::Text>();
  field->textComponent = label;
  field->characterLimit = 5;
  std::vector<std::string> changes, ends, submits;
  field->onValueChanged.addListener([&](const std::string& s) { changes.push_back(s); });
  field->onEndEdit.addListener([&](const std::string& s) { ends.push_back(s); });
  field->onSubmit.addListener([&](const std::string& s) { submits.push_back(s); });

  inject(K::Text, 0, 0, "ab");  // not editing yet: ignored
  frame();
  tap(kCx, kCy);
  EXPECT_TRUE(field->isFocused());
  inject(K::Text, 0, 0, "h\xC3\xA9llo!\n");  // "héllo!" and a newline: five characters kept
  frame();
  EXPECT_EQ(field->text(), "h\xC3\xA9llo");
  EXPECT_EQ(label->text, "h\xC3\xA9llo");
  key("backspace");
  key("backspace");
  key("backspace");
  key("backspace");
  EXPECT_EQ(field->text(), "h");
  key("return");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(submits, (std::vector<std::string>{"h"}));
  EXPECT_EQ(ends, (std::vector<std::string>{"h"}));
  EXPECT_EQ(changes.front(), "h\xC3\xA9llo");

  // Escape puts back the text editing began with; a press elsewhere ends the edit.
  field->activateInputField();
  inject(K::Text, 0, 0, "xy");
  frame();
  EXPECT_EQ(field->text(), "hxy");
  key("escape");
  EXPECT_EQ(field->text(), "h");
  EXPECT_EQ(ends.size(), 2u);
  tap(kCx, kCy);
  EXPECT_TRUE(field->isFocused());
  tap(10, 10);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.size(), 3u);
  EXPECT_EQ(submits.size(), 1u);
}

// A 200 × 100 view with content 200 × 400 whose top sits at the view's top.
class ScrollTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    auto view = rect("View", *root, Place{.size = {200, 100}});
    view->addComponent<engine::Image>();
    scroll = view->addComponent<engine::ScrollRect>();
    auto c = rect("Content", *view,
                  Place{.anchorMin = {0.5f, 1},
                        .anchorMax = {0.5f, 1},
                        .pivot = {0.5f, 1},
                        .size = {200, 400}});
    content = engine::RectTransform::of(*c);
    scroll->content = content;
    scroll->horizontal = false;
    scroll->onValueChanged.addListener([&](Vector2 p) { changes.push_back(p); });
    frame();
  }
  float y() const { return content->anchoredPosition().y; }
  // A drag of `dy` pixels in `steps` frames, then the finger lifts.
  void drag(float dy, int steps) {
    inject(K::TouchDown, kCx, kCy);
    frame();
    for (int i = 1; i <= steps; ++i) {
      inject(K::TouchMove, kCx, kCy + dy * float(i) / float(steps));
      frame();
    }
    beforeRelease = y();
    inject(K::TouchUp, kCx, kCy + dy);
    frame();
  }

  std::shared_ptr<engine::ScrollRect> scroll;
  std::shared_ptr<engine::RectTransform> content;
  std::vector<Vector2> changes;
  float beforeRelease = 0;
};

TEST_F(ScrollTest, DraggingMovesTheContentAndInertiaDecelerates) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top
  drag(60, 3);
  // The drag starts once the finger is past the threshold, 20 px in: it moved the rest.
  EXPECT_NEAR(beforeRelease, 40, 1e-3);
  const float released = y();
  EXPECT_GT(released, beforeRelease);  // already gliding in the frame it was let go
  EXPECT_GT(scroll->velocity().y, 0);
  EXPECT_FALSE(changes.empty());
  // Let go, it glides on, each frame less than the one before, and comes to rest.
  float last = released, step = 1e9f;
  for (int i = 0; i < 90; ++i) {
    frame();
    const float moved = y() - last;
    EXPECT_GE(moved, 0);
    EXPECT_LE(moved, step + 1e-3f);
    step = moved;
    last = y();
  }
  EXPECT_GT(y(), released);
  EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
  const float n = scroll->verticalNormalizedPosition();
  EXPECT_NEAR(n, 1 - y() / 300, 1e-4);
  // Normalized position puts it anywhere in range.
  scroll->setVerticalNormalizedPosition(0);
  EXPECT_NEAR(y(), 300, 1e-3);
  scroll->setVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(y(), 150, 1e-3);
}

TEST_F(ScrollTest, ElasticStretchesAndSpringsBackClampedStops) {
  scroll->inertia = false;
  // Pull down past the top: the rubber gives less than the finger moved.
  inject(K::TouchDown, kCx, kCy);
  frame();
  inject(K::TouchMove, kCx, kCy - 20);
  frame();
  inject(K::TouchMove, kCx, kCy - 80);
  frame();
  const float stretched = y();
  EXPECT_LT(stretched, 0);
  EXPECT_GT(stretched, -80);
  // The drag began 20 px in, so 60 px over a 100 px view: (1 - 1 / (60·0.55/100 + 1)) · 100.
  EXPECT_NEAR(stretched, -(1 - 1 / (60 * 0.55f / 100 + 1)) * 100, 1e-3);
  inject(K::TouchUp, kCx, kCy - 80);
  frame();
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR(y(), 0, 1e-3);

  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  drag(-80, 2);
  EXPECT_NEAR(y(), 0, 1e-4);
  drag(500, 5);
  EXPECT_NEAR(y(), 300, 1e-4);
  // The wheel scrolls too, down moving the content up.
  InputEvent move;
  move.kind = K::MouseMove;
  move.position = {kCx, kCy};
  Input::inject(move);
  frame();
  inject(K::Scroll, 0, 20);
  frame();
  EXPECT_NEAR(y(), 280, 1e-4);
}

}  // namespace

namespace {

TEST_F(ScrollTest, ARecyclingListMakesOnlyTheItemsInSight) {
  auto templ = rect("Item", *root, Place{});
  templ->setActive(false);
  auto list = scroll->gameObject()->addComponent<engine::RecyclingList>();
  list->itemTemplate = templ;
  list->itemSize = 30;
  std::vector<std::pair<int, float>> shown;  // index and the item's place
  list->setItemCallback([&](engine::Transform& t, int index) {
    shown.push_back({index, rt(*t.gameObject()).anchoredPosition().y});
  });
  list->setTotalCount(100);
  EXPECT_NEAR(content->rect().height, 3000, 1e-3);
  list->refillCells(0);
  // A 100 px view of 30 px items: items 0 to 3 are in sight, and one beyond.
  EXPECT_EQ(list->shownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(shown[2], (std::pair<int, float>{2, -60}));
  EXPECT_EQ(list->copiesMade(), 5);

  scroll->setVerticalNormalizedPosition(1 - 300.f / 2900.f);  // 300 px down
  frame();
  EXPECT_EQ(list->shownIndices(), (std::vector<int>{9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(list->copiesMade(), 6);  // the rest came back out of the pool

  shown.clear();
  list->refreshCells();
  EXPECT_EQ(shown.size(), 6u);

  // 1200 px to item 50 at 3000 px/s: 100 px a frame of 1/30 s, so twelve frames (a thirteenth
  // when rounding leaves a sliver).
  list->scrollToCell(50, 3000);
  int frames = 0;
  while (list->isScrolling() && frames < 100) {
    frame();
    ++frames;
  }
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 13);
  EXPECT_EQ(list->shownIndices().front(), 49);
  EXPECT_NEAR(y(), 1500, 1e-3);
  EXPECT_LE(list->copiesMade(), 7);

  list->clearCells();
  EXPECT_TRUE(list->shownIndices().empty());
  list->setTotalCount(0);
  list->refillCells();
  EXPECT_TRUE(list->shownIndices().empty());
}

}  // namespace
