/*
 * Checks the value rules of Slider, the press rules of Button, and the fields that scene JSON
 * gives to Text, Slider and Button. The components are driven by direct calls such as setValue()
 * and click(), with no canvas, pointer input or frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneBuilder.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

namespace {

using uitest::UiTest;

TEST_F(UiTest, SliderClampsIntoItsRange) {
  struct Case {
    float min, max, set, expected, normalized;
  };
  // A value outside the range lands on the nearer end: 0 in 2..4 becomes 2. In the empty range
  // 5..5 the normalized value must be 0, where (value - min) / (max - min) would divide by zero.
  const std::vector<Case> cases = {
      {0, 1, 0.25f, 0.25f, 0.25f}, {0, 1, -3, 0, 0}, {0, 1, 7, 1, 1},
      {2, 4, 3, 3, 0.5f},          {2, 4, 0, 2, 0},  {5, 5, 9, 5, 0},  // empty range
      {1, 0, 0.5f, 0.5f, 0.5f},  // reversed range still holds the value
  };
  for (const auto& c : cases) {
    engine::Slider s;
    s.minValue = c.min;
    s.maxValue = c.max;
    s.setValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    EXPECT_FLOAT_EQ(s.normalizedValue(), c.normalized) << c.min << ".." << c.max;
  }
  engine::Slider s;
  s.setValue(0.5f);
  // NaN compares false with everything, so a plain clamp could let it through; the slider must
  // keep its last value.
  s.setValue(std::nanf(""));
  EXPECT_FLOAT_EQ(s.value(), 0.5f);
}

TEST_F(UiTest, ButtonRunsItsActionsOnlyWhenItCanBePressed) {
  auto go = engine::GameObject::create("Button");
  auto button = go->addComponent<engine::Button>();
  std::vector<std::string> ran;
  button->onClick.addListener([&] { ran.push_back("a"); });
  button->onClick.addListener([&] { ran.push_back("b"); });

  EXPECT_TRUE(button->click());
  // Actions run in the order they were added.
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));

  // Each condition is undone before the next is tried, so every refused click has a single cause.
  // The list is cleared once and checked at the end, which covers all three.
  ran.clear();
  button->interactable = false;
  EXPECT_FALSE(button->click());
  button->interactable = true;
  go->setActive(false);
  EXPECT_FALSE(button->click());
  go->setActive(true);
  button->setEnabled(false);
  EXPECT_FALSE(button->click());
  EXPECT_TRUE(ran.empty());
}

TEST_F(UiTest, AnActionMayReplaceTheButtonsActions) {
  auto go = engine::GameObject::create("Button");
  auto button = go->addComponent<engine::Button>();
  int first = 0;
  int second = 0;
  // The action removes itself while it runs and then still uses its captures, so the list being
  // run has to outlive removeAllListeners().
  button->onClick.addListener([&] {
    ++first;
    button->onClick.removeAllListeners();
    button->onClick.addListener([&] { ++second; });
  });
  button->onClick.addListener([&] { ++first; });
  EXPECT_TRUE(button->click());
  EXPECT_EQ(first, 2);  // the list as it was when pressed
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(button->click());
  // The second press finds only the replacement, so first stays at 2.
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
}

TEST_F(UiTest, SceneFilesSetTheFields) {
  const auto objects = nlohmann::json::parse(R"([
    {"name": "Label", "components": [{"type": "Text", "fields": {"text": "维护中"}}]},
    {"name": "Bar", "components": [{"type": "Slider", "fields": {"minValue": 0, "maxValue": 2,
                                                                 "value": 5}}]},
    {"name": "Ok", "components": [{"type": "Button", "fields": {"interactable": false}}]}
  ])");
  const auto built = engine::SceneBuilder::build(objects, "ui-test");
  ASSERT_EQ(built.size(), 3u);
  auto text = built[0]->getComponent<engine::Text>();
  auto slider = built[1]->getComponent<engine::Slider>();
  auto button = built[2]->getComponent<engine::Button>();
  // The checks below dereference all three, so a missing component has to end the test here.
  ASSERT_TRUE(text && slider && button);
  EXPECT_EQ(text->text, "维护中");
  EXPECT_FLOAT_EQ(slider->value(), 2);  // clamped by the range set from the same file
  EXPECT_FALSE(button->interactable);
}

}  // namespace
