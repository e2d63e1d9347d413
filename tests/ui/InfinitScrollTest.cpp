/*
 * Drives a recycling list through the static functions the scripts use: set the callback, fill,
 * refresh, snap and clear. The callback records the index and object name of each item it is
 * given, which shows when items are set up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"
#include "ui/InfinitScrollWaper.h"

namespace {

using W = InfinitScrollWaper;
using InfinitScrollTest = uitest::UiTest;

// A vertical 200 x 100 view of 30 px items through the scripts' functions.
TEST_F(InfinitScrollTest, FillsRefreshesSnapsAndClears) {
  auto root = canvas();
  auto view = rect("View", *root, {.size = {200, 100}});
  view->addComponent<engine::Image>();
  auto scroll = view->addComponent<engine::ScrollRect>();
  auto c = rect(
      "Content", *view,
      {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .size = {200, 400}});
  scroll->content = c->getComponent<engine::RectTransform>();
  scroll->horizontal = false;
  auto templ = rect("Item", *root);
  templ->setActive(false);
  auto list = view->addComponent<engine::RecyclingList>();
  list->itemTemplate = templ;
  list->itemSize = 30;
  frame();

  std::vector<std::pair<int, std::string>> items;
  W::SetInstantiateCallback(*view, [&](engine::Transform* t, std::int32_t i) {
    items.push_back({i, t->gameObject()->name()});
  });
  W::FillScroll(*view, 100);
  EXPECT_EQ(list->totalCount(), 100);
  // Rows 0 to 3 already cover 120 px of the 100 px view; the list keeps one more beyond them.
  EXPECT_EQ(list->shownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].first, 0);
  // Emptied so that the next count comes from the refresh alone.
  items.clear();
  W::RefreshScroll(*view);
  EXPECT_EQ(items.size(), 5u);

  W::SnapItem(*view, 50, 3000);
  for (int i = 0; i < 30; ++i) frame();
  // The snap moves over several frames and ends with item 49, one before the requested 50, as the
  // first one kept.
  EXPECT_EQ(list->shownIndices().front(), 49);

  W::ClearScroll(*view);
  EXPECT_TRUE(list->shownIndices().empty());
  // Objects without a list are left alone.
  W::FillScroll(*root, 5);
  W::SnapItem(*root, 1, 10);
}

}  // namespace
